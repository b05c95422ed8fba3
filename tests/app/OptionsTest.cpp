/*
 * Runs ParseOptions on literal argument lists and checks the two halves of its result: the option
 * values, and an error string that is empty only when the list was accepted.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace ew::app {
namespace {

TEST(Options, ParsesTheHeadlessRunOptions) {
    auto r = ParseOptions({"--headless", "--frames", "600", "--dt", "0.02", "--seed", "7", "--data-dir", "/tmp/x",
                           "--dump", "out.json"});
    // Ends the test on a failed parse, so the seed below is not dereferenced when it may never
    // have been set.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.dumpFile, "out.json");
}

TEST(Options, RejectsWhatItDoesNotUnderstand) {
    // Some rows pass a careless check: "5x" starts with a valid number, nan makes a "<= 0" test
    // false, and 99999999999 exceeds the 32-bit unsigned maximum, 4294967295.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--dt", "0"},
        {"--dt", "nan"}, {"--seed", "99999999999"}, {"--data-dir", ""}, {"--frames", "5x"},
        // a headless run draws nothing to take a picture of
        {"--headless", "--screenshot", "shot.png"}, {"--screenshot", "shot.png", "--headless"},
        {"--gallery", "dragons"}, {"--gallery"}, {"--headless", "--gallery", "creatures"},
    };
    for (const auto& args : bad) {
        EXPECT_NE(ParseOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

TEST(Options, NamesTheGalleryToShow) {
    for (const char* name : {"creatures", "states", "egg", "effects", "icons"}) {
        auto r = ParseOptions({"--gallery", name, "--screenshot", "g.png"});
        ASSERT_EQ(r.error, "") << name;
        EXPECT_EQ(r.options.gallery, name);
    }
    // With no arguments the gallery stays empty, so an empty name means none was requested.
    EXPECT_EQ(ParseOptions({}).options.gallery, "");
}

}  // namespace
}  // namespace ew::app
