// The effects and pictures made in code: fire blows out of the mouth the way the head faces,
// hearts rise, trails stay behind the wing tips; the faces run from sad to happy and every icon is
// a shape on a see-through background.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/art/CreatureEffects.h"
#include "creatures/art/CreatureIcons.h"
#include "creatures/art/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::creature_art {
namespace {

// Averages over the particles of all the effect's systems. With none alive it returns the origin,
// which looks like a real position, so a caller should know that there are particles before
// trusting the mean.
Vector3 MeanPosition(const Effect& fx) {
    Vector3 sum(0);
    int n = 0;
    for (ParticleSystem* ps : fx.systems)
        for (const Particle& p : ps->particles())
            sum += p.position, ++n;
    return n ? sum / static_cast<float>(n) : Vector3(0);
}

int Count(const Effect& fx) {
    int n = 0;
    for (ParticleSystem* ps : fx.systems)
        n += ps->particleCount();
    return n;
}

TEST(CreatureEffects, FireBlowsFromTheMouthTheWayTheDragonFaces) {
    Engine engine;
    GameObject* dragon = BuildDragon(engine.scene(), Creature::CreatureType::RedDragon);
    // Turned away from the default direction on purpose: flames that ignored the dragon's facing
    // and blew along z would not move the mean in x.
    dragon->transform().SetEulerAngles({0, 90, 0});  // facing east (+x)
    Effect fire = AddFireBreath(*dragon);
    ASSERT_EQ(fire.object->transform().parent()->gameObject()->name, "Head");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Count(fire), 0) << "nothing plays on its own";
    fire.Play();
    for (int i = 0; i < 20; ++i)
        engine.Frame(1.0f / 60);
    ASSERT_GT(Count(fire), 10);
    // Read after the frames have run, since the mouth hangs on the head and moves with it.
    Vector3 mouth = fire.object->transform().position();
    EXPECT_GT(mouth.x, 1.0f) << "the mouth is at the front of the head";
    EXPECT_GT(MeanPosition(fire).x, mouth.x + 0.3f) << "the flames go forward";
    fire.Stop();
    // Stopping ends the supply of new flames, but those already in the air live on, so 1.5 s pass
    // before the count is taken.
    for (int i = 0; i < 90; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(Count(fire), 0) << "stopped fire burns out";
}

TEST(CreatureEffects, HeartsRiseOnceAndTrailsStayBehindTheWingTips) {
    Engine engine;
    GameObject* pony = BuildPony(engine.scene());
    Effect hearts = AddHearts(*pony);
    hearts.Play();
    // One frame is needed before there are hearts whose height can serve as the start.
    engine.Frame(1.0f / 60);
    float start = MeanPosition(hearts).y;
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_GT(MeanPosition(hearts).y, start + 0.2f);
    // Four more seconds without a call to Stop: the count can reach zero only if the effect ends
    // by itself.
    for (int i = 0; i < 240; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(Count(hearts), 0) << "a burst, not a fountain";

    GameObject* dragon = BuildDragon(engine.scene(), Creature::CreatureType::AquaDragon);
    Effect trails = AddWingTrails(*dragon);
    ASSERT_EQ(trails.systems.size(), 2u);
    trails.Play();
    // Thirty steps of 0.1 carry the dragon 3 units along z in half a second, enough to tell puffs
    // left behind from puffs carried along.
    for (int i = 0; i < 30; ++i) {
        dragon->transform().Translate({0, 0, 0.1f});  // flying north
        engine.Frame(1.0f / 60);
    }
    // Each wing is checked by itself, so a working trail on one side cannot hide a missing one on
    // the other.
    for (ParticleSystem* ps : trails.systems) {
        ASSERT_GT(ps->particleCount(), 5);
        float oldest = 1e9f;
        for (const Particle& p : ps->particles())
            oldest = std::min(oldest, p.position.z);
        // Puffs that moved along with the wing would all stay close to its present z. At least one
        // must lie more than 1 unit behind, out of the 3 flown.
        EXPECT_LT(oldest, ps->transform().position().z - 1.0f) << "the old puffs hang where the tip was";
    }
}

float Alpha(const Image& img, int x, int y) {
    return img.Color(x, y).a;
}

TEST(CreatureIcons, FacesGoFromSadRedToHappyGreenAndIconsAreShapesOnClear) {
    std::vector<Image> faces;
    for (int i = 0; i < kHappinessFaces; ++i)
        faces.push_back(PaintHappinessFace(i));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(faces[i].width, 64);
        EXPECT_EQ(Alpha(faces[i], 0, 0), 0) << "the corners are clear";
        EXPECT_GT(Alpha(faces[i], 32, 20), 0.99f);
        if (i > 0) {
            // Only neighbours are compared, which shows that each step of happiness changes the
            // picture.
            EXPECT_NE(faces[i].pixels, faces[i - 1].pixels);
        }
    }
    // One pixel from each end of the row stands for the face's colour: the first must be clearly
    // more red than green, the last more green than red.
    Vector4 sad = faces.front().Color(10, 32), happy = faces.back().Color(20, 40);
    EXPECT_GT(sad.r, sad.g + 0.3f);
    EXPECT_GT(happy.g, happy.r + 0.2f);

    struct Icon {
        const char* name;
        Image img;
    } icons[] = {{"ride", PaintRideIcon()},
                 {"chat", PaintChatIcon()},
                 {"love", PaintLoveIcon()},
                 {"video", PaintVideoBadge()},
                 {"new", PaintNewTag()}};
    // Holds pointers into the icons array instead of copies; the array does not change while the
    // loop runs, so they stay valid.
    std::vector<const Image*> seen;
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.name);
        const Image& img = icon.img;
        EXPECT_EQ(Alpha(img, 0, 0), 0);
        EXPECT_EQ(Alpha(img, img.width - 1, img.height - 1), 0);
        int opaque = 0, white = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Vector4 c = img.Color(x, y);
                if (c.a > 0.99f)
                    ++opaque;
                if (c.a > 0.99f && c.r > 0.95f && c.g > 0.95f && c.b > 0.95f)
                    ++white;
            }
        // Both limits follow the icon's size: at 64 by 64 more than 1365 pixels must be opaque and
        // more than 40 of those nearly white.
        EXPECT_GT(opaque, img.width * img.height / 3);
        EXPECT_GT(white, img.width * img.height / 100) << "a white symbol on the colour";
        // Each icon is compared with those before it, so every pair is checked once.
        for (const Image* other : seen) EXPECT_FALSE(other->pixels == img.pixels) << "two icons are the same picture";
        seen.push_back(&img);
    }
    // The argument is not the width: a tag asked for at 32 comes out 64 wide.
    EXPECT_EQ(PaintNewTag(32).width, 64);
    // Icons can also be fetched by name; these two lookups check only that something is found.
    EXPECT_NE(CreatureIcon("Face4"), nullptr);
    EXPECT_NE(CreatureIcon("NewTag"), nullptr);
}

}  // namespace
}  // namespace ew::creature_art
