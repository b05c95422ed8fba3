/*
 * Builds the key-framed clips of the dragon, the pony and the egg, one function per clip, and
 * hands them out as lists searched by name. Each builder creates a clip with New, writes keys or
 * periodic swings onto named parts, and returns it; shared poses such as wings, legs, tail and
 * eyes come from small helpers that write into the clip they are given. Most non-looping clips use
 * a weight k that is 0 at rest and 1 in the full pose, so one set of angles serves every key.
 * Rotation and position are keyed separately, so a part can swing and bob at once. Nothing is
 * cached: every call for a list builds new clips.
 */
#include "creatures/art/CreatureClips.h"

namespace ew::creature_art {
namespace {

using anim::AnimationClip;
using Clip = std::shared_ptr<AnimationClip>;

// Positive pitch takes the feet back and the nose down, negative pitch lifts the nose. Left and
// right wings need opposite signs of roll to move alike.
const Vector3 kPitch(1, 0, 0), kYaw(0, 1, 0), kRoll(0, 0, 1);

Clip New(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// The wings' pose, from spread (0) to folded against the flanks (1): the arm swings back along
// the top of the flank with its panel hanging down outside it, the tip folds back over the arm.
// `raise` lifts the spread wings (degrees) and fades out as they fold.
void Wings(AnimationClip& c, float t, float fold, float raise = 0) {
    // The two folded poses mirror each other, and being constant they are built once. Slerp with
    // weight 0 gives the raise alone and with weight 1 the folded pose alone, which is how the
    // raise fades out: in Roar, fold 0.25 keeps most of its 30 degrees.
    static const Quaternion foldL = math::Euler(-105, -180, 90), foldR = math::Euler(-105, 180, -90);
    Quaternion raiseL = math::AngleAxis(-raise, kRoll), raiseR = math::AngleAxis(raise, kRoll);
    // The blended result is already a quaternion, so it goes straight into the track instead of
    // through Turn. Keys are appended, so call this with rising times within a clip, as the
    // callers here do.
    c.Track("WingL").rotation.push_back({t, math::Slerp(raiseL, foldL, fold)});
    c.Track("WingR").rotation.push_back({t, math::Slerp(raiseR, foldR, fold)});
    c.Move("WingL", t, Vector3(-0.1f, 0.03f, 0) * fold);
    c.Move("WingR", t, Vector3(0.1f, 0.03f, 0) * fold);
    // The tip turns by up to 175 degrees, almost doubling back on the arm; at fold 0.3 it turns
    // 52.5. Like the offsets above, this is zero when the wing is spread.
    c.Turn("WingLTip", t, {0, 0, -175 * fold});
    c.Turn("WingRTip", t, {0, 0, 175 * fold});
    c.Move("WingLTip", t, Vector3(0, -0.056f, 0) * fold);
    c.Move("WingRTip", t, Vector3(0, -0.056f, 0) * fold);
}

// The legs held still at an angle (positive: the feet go back), lower legs bent by `knee`.
void Legs(AnimationClip& c, float t, float front, float back, float frontKnee = 0, float backKnee = 0) {
    // Left and right get the same angles, so this suits poses where the legs move in pairs. Gaits
    // that alternate the sides use Swing with different phases instead.
    for (const char* side : {"L", "R"}) {
        std::string s(side);
        c.Turn("LegF" + s, t, {front, 0, 0});
        c.Turn("LegB" + s, t, {back, 0, 0});
        c.Turn("LegF" + s + "Lower", t, {frontKnee, 0, 0});
        c.Turn("LegB" + s + "Lower", t, {backKnee, 0, 0});
    }
}

// The sway grows towards the tip and each segment is shifted in phase from the one before, so a
// wave runs along the tail. With 10 degrees the four segments swing 6, 8.5, 11 and 13.5, at phases
// 0, 0.08, 0.16 and 0.24 of a cycle by default.
void TailSway(AnimationClip& c, float degrees, int cycles = 1, float phaseStep = 0.08f) {
    const char* tail[] = {"Tail1", "Tail2", "Tail3", "Tail4"};
    for (int i = 0; i < 4; ++i)
        c.Swing(tail[i], kYaw, degrees * (0.6f + 0.25f * static_cast<float>(i)), phaseStep * static_cast<float>(i), 0,
                cycles);
}

// Closes the eyes by squashing their height. Callers stop short of zero, at 0.1 or 0.12, so a thin
// line stays visible.
void Eyes(AnimationClip& c, float t, float open) {
    c.Size("EyeL", t, {1, open, 1});
    c.Size("EyeR", t, {1, open, 1});
}

// The neck, head and jaw swing at different phases, so the breath seems to travel through the
// body. The wings need one key because they stay folded throughout.
Clip DragonIdle() {
    Clip c = New("Idle", 2.4f, true);
    Wings(*c, 0, 1);
    c->Bob("Body", {0, 0.012f, 0});
    c->Swing("Neck", kPitch, 3, 0.1f);
    c->Swing("Head", kPitch, 3, 0.3f);
    c->Swing("Jaw", kPitch, 1.5f, 0.2f, 1.5f);
    TailSway(*c, 7);
    // a blink near the end of each breath
    for (float t : {0.0f, 1.9f})
        Eyes(*c, t, 1);
    // The eyes stay open until the key at 1.9, shut by 2.0 and are open again at 2.1. Without the
    // 1.9 key they would close slowly over the whole breath.
    Eyes(*c, 2.0f, 0.1f);
    Eyes(*c, 2.1f, 1);
    return c;
}

// One loop is a full stride: the two diagonal pairs are half a cycle apart, phase 0 against 0.5.
// Change the phases of a pair together or the gait breaks.
Clip DragonWalk() {
    Clip c = New("Walk", 0.8f, true);
    Wings(*c, 0, 1);
    // diagonal pairs swing together: front left with back right
    c->Swing("LegFL", kPitch, 28, 0.0f).Swing("LegBR", kPitch, 28, 0.0f);
    c->Swing("LegFR", kPitch, 28, 0.5f).Swing("LegBL", kPitch, 28, 0.5f);
    // The lower legs swing about a bend of 10 degrees, from -4 to 24, and run three quarters of a
    // cycle off their upper legs, so the knee bends at a different moment from the thigh's swing.
    c->Swing("LegFLLower", kPitch, 14, 0.75f, 10).Swing("LegBRLower", kPitch, 14, 0.75f, 10);
    c->Swing("LegFRLower", kPitch, 14, 0.25f, 10).Swing("LegBLLower", kPitch, 14, 0.25f, 10);
    // Two bobs per stride, one for each diagonal pair, while the roll below runs once and leans to
    // each side in turn.
    c->Bob("Body", {0, 0.03f, 0}, 0.25f, 2);
    c->Swing("Body", kRoll, 2.5f, 0.0f);
    c->Swing("Neck", kPitch, 4, 0.1f, 0, 2);
    c->Swing("Head", kPitch, 3, 0.6f, 0, 2);
    TailSway(*c, 10);
    return c;
}

// The wings are held partly folded, at 0.7, and the body is lowered by 0.3.
Clip DragonSwim() {
    Clip c = New("Swim", 1.2f, true);
    Wings(*c, 0, 0.7f, 8);
    c->Move("Body", 0, {0, -0.3f, 0});
    c->Swing("Body", kRoll, 3, 0.0f);
    // The centres of 15 and 25 degrees shift the paddling backwards: the front legs sweep from -20
    // to 50, the hind legs from -10 to 60.
    c->Swing("LegFL", kPitch, 35, 0.0f, 15).Swing("LegBR", kPitch, 35, 0.0f, 25);
    c->Swing("LegFR", kPitch, 35, 0.5f, 15).Swing("LegBL", kPitch, 35, 0.5f, 25);
    c->Swing("Neck", kPitch, 3, 0.0f, -14);
    c->Swing("Head", kPitch, 3, 0.25f, 10);
    TailSway(*c, 18, 1, 0.12f);
    return c;
}

Clip DragonJump() {
    Clip c = New("Jump", 0.5f, false);
    for (float t : {0.0f, 0.12f, 0.5f}) {
        // Comparing floats exactly works because t is copied from the same literals in the list
        // above. Change a time in one place and it must change in the other, or that key falls
        // back to the standing pose.
        bool crouch = t == 0.12f, air = t == 0.5f;
        // The wings stay folded through the crouch and open to fold 0.3, raised by 25 degrees, on
        // the way up. The clip doesn't loop and ends in this airborne pose.
        Wings(*c, t, crouch ? 1.0f : air ? 0.3f : 1.0f, air ? 25 : 0);
        c->Move("Body", t, {0, crouch ? -0.12f : air ? 0.04f : 0, 0});
        Legs(*c, t, crouch ? -10 : air ? 20 : 0, crouch ? -20 : air ? 35 : 0, crouch ? 25 : 0, crouch ? 35 : 10);
        c->Turn("Neck", t, {crouch ? 10.0f : air ? -15.0f : 0.0f, 0, 0});
        c->Turn("Tail1", t, {air ? 10.0f : 0.0f, 0, 0});
    }
    return c;
}

Clip DragonFall() {
    Clip c = New("Fall", 0.9f, true);
    // The wings are swung directly rather than posed by Wings. The left one moves between -50 and
    // -26 degrees and the right one mirrors it, so both stay raised.
    c->Swing("WingL", kRoll, 12, 0.0f, -38).Swing("WingR", kRoll, -12, 0.0f, 38);
    c->Swing("WingLTip", kRoll, 10, 0.15f, -10).Swing("WingRTip", kRoll, -10, 0.15f, 10);
    Legs(*c, 0, -20, -15, 10, 10);
    c->Turn("Neck", 0, {-12, 0, 0});
    c->Turn("Jaw", 0, {12, 0, 0});
    c->Swing("Tail1", kPitch, 5, 0.0f, 12);
    c->Swing("Tail2", kPitch, 5, 0.1f, 6);
    return c;
}

// The left wing swings 42 degrees about -8, from 50 up to 34 down, and the right wing uses the
// opposite signs. Keep both sides mirrored when changing a beat.
Clip DragonFly() {
    Clip c = New("Fly", 0.6f, true);
    // the downstroke lifts the body; the tips trail the arms
    c->Swing("WingL", kRoll, 42, 0.0f, -8).Swing("WingR", kRoll, -42, 0.0f, 8);
    c->Swing("WingLTip", kRoll, 24, 0.12f, -4).Swing("WingRTip", kRoll, -24, 0.12f, 4);
    c->Bob("Body", {0, -0.05f, 0}, 0.0f);
    c->Turn("Body", 0, {-6, 0, 0});
    // The legs trail behind with the lower legs bent the other way. Glide holds the same leg pose,
    // so blending between the two clips leaves the legs still.
    Legs(*c, 0, 55, 70, -45, -20);
    c->Swing("Neck", kPitch, 3, 0.6f, -8);
    c->Turn("Head", 0, {6, 0, 0});
    c->Swing("Tail1", kPitch, 4, 0.3f, 10);
    c->Swing("Tail2", kPitch, 5, 0.4f, -4);
    c->Swing("Tail3", kPitch, 6, 0.5f, -4);
    return c;
}

// The wings barely move, 4 degrees about a raise of 12, with a slow roll of the body.
Clip DragonGlide() {
    Clip c = New("Glide", 2.0f, true);
    c->Swing("WingL", kRoll, 4, 0.0f, -12).Swing("WingR", kRoll, -4, 0.0f, 12);
    c->Swing("WingLTip", kRoll, 4, 0.2f, 6).Swing("WingRTip", kRoll, -4, 0.2f, -6);
    c->Swing("Body", kRoll, 3, 0.0f);
    Legs(*c, 0, 55, 70, -45, -20);
    c->Turn("Neck", 0, {-6, 0, 0});
    TailSway(*c, 5);
    return c;
}

Clip DragonDeath() {
    Clip c = New("Death", 1.4f, false);
    for (float t : {0.0f, 0.35f, 1.0f}) {
        // The fall starts gently and then speeds up: k is 0, 0.35 and 1, so the body's roll goes
        // 0, 28.7 and 82 degrees. The last key is at 1.0 of 1.4 seconds, which leaves the final
        // pose time to settle.
        float k = t == 0 ? 0 : t < 0.5f ? 0.35f : 1;
        c->Turn("Body", t, {0, 0, 82 * k});
        c->Move("Body", t, {0, -0.22f * k, 0});
        // The wings fall half open, from fold 1 to 0.5, and the negative raise lets them droop
        // instead of lift.
        Wings(*c, t, 1 - 0.5f * k, -20 * k);
        Legs(*c, t, -25 * k, -25 * k, 10 * k, 10 * k);
        c->Turn("Neck", t, {50 * k, -20 * k, 0});
        c->Turn("Head", t, {-20 * k, 0, 0});
        c->Turn("Jaw", t, {14 * k, 0, 0});
        Eyes(*c, t, 1 - 0.88f * k);
        c->Turn("Tail1", t, {-8 * k, 0, 0});
    }
    return c;
}

Clip LookAround() {
    Clip c = New("LookAround", 3.0f, false);
    Wings(*c, 0, 1);
    // Pairs of time and neck yaw. Equal neighbours make the dragon hold its gaze, at 38 degrees
    // from 0.7 to 1.3 seconds, and the yaw is 0 at both ends.
    const float keys[][2] = {{0, 0}, {0.7f, 38}, {1.3f, 38}, {2.0f, -38}, {2.5f, -38}, {3.0f, 0}};
    for (const auto& k : keys) {
        c->Turn("Neck", k[0], {0, k[1], 0});
        // The head adds 0.4 of the neck's yaw and a slight tilt against it: at 38 degrees, 15.2
        // more yaw and -5.7 of roll.
        c->Turn("Head", k[0], {-4, k[1] * 0.4f, k[1] * -0.15f});
    }
    TailSway(*c, 6);
    return c;
}

Clip Sit() {
    Clip c = New("Sit", 3.2f, false);
    Wings(*c, 0, 1);
    for (float t : {0.0f, 0.6f, 2.6f, 3.2f}) {
        // Standing at both ends, sitting between 0.6 and 2.6 seconds. The end times must match the
        // list above exactly.
        float k = (t == 0 || t == 3.2f) ? 0 : 1;
        c->Turn("Body", t, {-28 * k, 0, 0});
        c->Move("Body", t, {0, -0.16f * k, -0.12f * k});
        // The front legs turn 24 degrees back against the body's 28 nose-up tilt, which keeps them
        // nearly upright, while the hind legs swing forward and fold at the knee.
        Legs(*c, t, 24 * k, -62 * k, 0, 80 * k);
        c->Turn("Neck", t, {-16 * k, 0, 0});
        c->Turn("Head", t, {18 * k, 0, 0});
        c->Turn("Tail1", t, {30 * k, 0, 0});
        c->Turn("Tail2", t, {-10 * k, 12 * k, 0});
        c->Turn("Tail3", t, {-8 * k, 18 * k, 0});
    }
    return c;
}

Clip Roar() {
    Clip c = New("Roar", 1.8f, false);
    for (float t : {0.0f, 0.35f, 1.3f, 1.8f}) {
        float k = (t == 0 || t == 1.8f) ? 0 : 1;
        // The wings open to fold 0.25 and rise while the roar lasts, from 0.35 to 1.3 seconds,
        // then fold again.
        Wings(*c, t, 1 - 0.75f * k, 30 * k);
        c->Turn("Neck", t, {-26 * k, 0, 0});
        c->Turn("Head", t, {-16 * k, 0, 0});
        c->Turn("Jaw", t, {38 * k, 0, 0});
        c->Move("Body", t, {0, 0.03f * k, 0});
        c->Turn("Tail1", t, {12 * k, 0, 0});
    }
    // a shake of the head while roaring
    c->Turn("Body", 0, {0, 0, 0})
        .Turn("Body", 0.6f, {0, 0, 2})
        .Turn("Body", 0.9f, {0, 0, -2})
        .Turn("Body", 1.2f, {0, 0, 0});
    return c;
}

Clip Scratch() {
    Clip c = New("Scratch", 2.4f, false);
    Wings(*c, 0, 1);
    for (float t : {0.0f, 0.4f, 2.0f, 2.4f}) {
        float k = (t == 0 || t == 2.4f) ? 0 : 1;
        // This leg alone leaves the ground; the neck, head and body lean with it.
        c->Turn("LegBR", t, {-78 * k, 0, -10 * k});
        c->Turn("Neck", t, {10 * k, -28 * k, 0});
        c->Turn("Head", t, {0, -10 * k, -24 * k});
        c->Turn("Body", t, {0, 0, -5 * k});
        Eyes(*c, t, 1 - 0.6f * k);
    }
    // the foot scratching away
    float knee = 20;
    // The lower leg has its own keys, straight at both ends of the clip.
    c->Turn("LegBRLower", 0, {0, 0, 0});
    // Keys 0.16 seconds apart alternate between 20 and 55 degrees, so a full scratch takes 0.32
    // seconds. The loop stops around the time the leg starts to come down.
    for (float t = 0.4f; t < 2.0f; t += 0.16f) {
        c->Turn("LegBRLower", t, {knee, 0, 0});
        knee = knee == 20 ? 55 : 20;
    }
    c->Turn("LegBRLower", 2.4f, {0, 0, 0});
    return c;
}

Clip StretchWings() {
    Clip c = New("StretchWings", 2.6f, false);
    for (float t : {0.0f, 0.8f, 1.2f, 1.6f, 2.6f}) {
        float k = (t == 0 || t == 2.6f) ? 0 : 1;
        // The raise goes from 42 to 48 and back to 42 degrees, a small tremble at the height of
        // the stretch.
        float shiver = t == 1.2f ? 6 : 0;
        Wings(*c, t, 1 - k, (42 + shiver) * k);
        c->Turn("Neck", t, {-14 * k, 0, 0});
        c->Turn("Jaw", t, {16 * k, 0, 0});
        c->Turn("Body", t, {-4 * k, 0, 0});
        Legs(*c, t, -8 * k, 8 * k);
    }
    return c;
}

// Lying curled up, the head on the ground, the eyes shut, breathing slowly.
Clip Sleep() {
    // Loops, unlike the other idle actions, because the dragon also rests in this pose as a
    // hatchling.
    Clip c = New("Sleep", 3.0f, true);
    Wings(*c, 0, 1, -6);
    // The lowered height is passed to Bob as its centre, so the breathing happens around -0.3
    // instead of the standing height.
    c->Bob("Body", {0, 0.008f, 0}, 0, 1, {0, -0.3f, 0});
    Legs(*c, 0, -78, -72, 85, 95);
    c->Turn("Neck", 0, {58, 22, 0});
    c->Turn("Head", 0, {-32, 10, 8});
    c->Turn("Jaw", 0, {0, 0, 0});
    Eyes(*c, 0, 0.12f);
    for (const char* t : {"Tail1", "Tail2", "Tail3", "Tail4"})
        c->Turn(t, 0, {-4, 30, 0});
    return c;
}

// The wings flap lightly while raised, between 16 and 44 degrees, without using the folded pose.
Clip HatchStretch() {
    Clip c = New("HatchStretch", 1.6f, true);
    c->Swing("WingL", kRoll, 14, 0.0f, -30).Swing("WingR", kRoll, -14, 0.0f, 30);
    c->Swing("WingLTip", kRoll, 10, 0.1f, -6).Swing("WingRTip", kRoll, -10, 0.1f, 6);
    c->Swing("Neck", kPitch, 5, 0.0f, -18);
    c->Swing("Head", kPitch, 4, 0.2f, -6);
    c->Swing("Jaw", kPitch, 6, 0.0f, 12);
    TailSway(*c, 12);
    return c;
}

Clip HatchHop() {
    Clip c = New("HatchHop", 0.8f, true);
    // The wings beat open as the body rises and return to their first pose at 0.8, so the loop
    // closes without a jump. The body lands at 0.5 and waits 0.3 seconds before the next hop.
    Wings(*c, 0, 0.4f, 10);
    Wings(*c, 0.25f, 0.2f, 40);
    Wings(*c, 0.8f, 0.4f, 10);
    c->Move("Body", 0, {0, 0, 0})
        .Move("Body", 0.25f, {0, 0.16f, 0})
        .Move("Body", 0.5f, {0, 0, 0})
        .Move("Body", 0.8f, {0, 0, 0});
    Legs(*c, 0, 0, 0);
    Legs(*c, 0.25f, 20, 30, -10, -10);
    Legs(*c, 0.5f, 0, 0);
    Legs(*c, 0.8f, 0, 0);
    c->Turn("Neck", 0, {-10, 0, 0}).Turn("Neck", 0.25f, {-18, 0, 0}).Turn("Neck", 0.8f, {-10, 0, 0});
    c->Turn("Jaw", 0, {6, 0, 0}).Turn("Jaw", 0.25f, {20, 0, 0}).Turn("Jaw", 0.8f, {6, 0, 0});
    TailSway(*c, 16, 2);
    return c;
}

// --- pony ---

Clip PonyStand() {
    // The tail swishes twice in each slow breath.
    Clip c = New("Stand", 3.0f, true);
    c->Bob("Body", {0, 0.01f, 0});
    c->Swing("Head", kPitch, 3, 0.2f);
    c->Swing("Tail", kYaw, 10, 0.0f, 0, 2);
    c->Swing("Mane", kRoll, 2, 0.1f);
    return c;
}

Clip PonyWalk() {
    Clip c = New("Walk", 0.7f, true);
    // The same diagonal gait as the dragon's walk, without lower leg movement.
    c->Swing("LegFL", kPitch, 26, 0.0f).Swing("LegBR", kPitch, 26, 0.0f);
    c->Swing("LegFR", kPitch, 26, 0.5f).Swing("LegBL", kPitch, 26, 0.5f);
    c->Bob("Body", {0, 0.03f, 0}, 0.25f, 2);
    c->Swing("Head", kPitch, 4, 0.1f, 0, 2);
    c->Swing("Tail", kYaw, 9, 0.0f);
    c->Swing("Mane", kRoll, 4, 0.2f, 0, 2);
    return c;
}

Clip PonyFly() {
    // The legs swing a little about far-stretched centres, around -55 and 55 degrees, with
    // slightly different phases so the pairs don't move as one.
    Clip c = New("Fly", 0.9f, true);
    // a flying gallop: front legs reaching forward, hind legs stretched back, mane and tail streaming
    c->Swing("LegFL", kPitch, 8, 0.0f, -55).Swing("LegFR", kPitch, 8, 0.1f, -50);
    c->Swing("LegBL", kPitch, 8, 0.5f, 55).Swing("LegBR", kPitch, 8, 0.6f, 50);
    c->Bob("Body", {0, 0.05f, 0});
    c->Swing("Body", kPitch, 2, 0.0f, -4);
    c->Turn("Head", 0, {-8, 0, 0});
    c->Swing("Tail", kPitch, 6, 0.0f, -45);
    c->Swing("Mane", kPitch, 5, 0.2f, -12);
    return c;
}

// --- egg ---

Clip EggWobble() {
    Clip c = New("Wobble", 2.0f, true);
    // Pairs of time and roll in degrees; a third of the roll, roughly, is added as pitch, 2.7 for
    // the first knock of 9. The knocks die away by 0.8 and the egg rests until 2.0.
    const float keys[][2] = {{0, 0}, {0.15f, 9}, {0.3f, -8}, {0.45f, 6}, {0.6f, -3}, {0.8f, 0}, {2.0f, 0}};
    for (const auto& k : keys)
        c->Turn("Egg", k[0], {k[1] * 0.3f, 0, k[1]});
    // the lid lifts a hair at the hardest knock, as if something pushed from inside
    c->Move("EggTop", 0, {0, 0, 0}).Move("EggTop", 0.15f, {0, 0.025f, 0}).Move("EggTop", 0.3f, {0, 0, 0});
    return c;
}

// The lid's pose once it has come off: lying on its side beside the bottom half.
const Vector3 kLidOffPosition(0.72f, -0.3f, -0.25f);
// Shared by the last key of Open and the pose of Opened, so the lid doesn't jump when one clip
// follows the other.
const Vector3 kLidOffTurn(-20, 0, -105);

Clip EggOpen() {
    Clip c = New("Open", 0.9f, false);
    // Set on the whole clip, so the lid's throw and the shell's rocking are both eased.
    c->interpolation = anim::Interpolation::Smooth;
    c->Move("EggTop", 0, {0, 0, 0}).Move("EggTop", 0.3f, {0.1f, 0.5f, 0}).Move("EggTop", 0.9f, kLidOffPosition);
    c->Turn("EggTop", 0, {0, 0, 0}).Turn("EggTop", 0.3f, {-10, 0, -35}).Turn("EggTop", 0.9f, kLidOffTurn);
    c->Turn("Egg", 0, {0, 0, 0})
        .Turn("Egg", 0.12f, {0, 0, -6})
        .Turn("Egg", 0.3f, {0, 0, 2})
        .Turn("Egg", 0.5f, {0, 0, 0});
    return c;
}

// A still pose: one key per part, looped so that it can be held for as long as needed.
Clip EggOpened() {
    Clip c = New("Opened", 1.0f, true);
    c->Move("EggTop", 0, kLidOffPosition);
    c->Turn("EggTop", 0, kLidOffTurn);
    c->Turn("Egg", 0, {0, 0, 0});
    return c;
}

}  // namespace

// The order carries no meaning for FindClip, which goes by name; a new clip has to be added here
// to be found.
std::vector<ClipPtr> DragonClips() {
    return {DragonIdle(),   DragonWalk(),  DragonSwim(),   DragonJump(), DragonFall(), DragonFly(),
            DragonGlide(),  DragonDeath(), LookAround(),   Sit(),        Roar(),       Scratch(),
            StretchWings(), Sleep(),       HatchStretch(), HatchHop()};
}

std::vector<ClipPtr> PonyClips() {
    return {PonyStand(), PonyWalk(), PonyFly()};
}

std::vector<ClipPtr> EggClips() {
    return {EggWobble(), EggOpen(), EggOpened()};
}

// Returns the first match and skips null entries. Names are unique within a creature's list but
// not across them: the dragon and the pony both have "Walk" and "Fly", so search the right list.
ClipPtr FindClip(const std::vector<ClipPtr>& clips, const std::string& name) {
    for (const ClipPtr& c : clips)
        if (c && c->name == name)
            return c;
    return nullptr;
}

}  // namespace ew::creature_art
