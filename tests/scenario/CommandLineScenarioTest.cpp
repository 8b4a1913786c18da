// Bad command lines, through the real binary: each is refused with its exit code and one line on
// stderr naming the flag, before anything runs.

#include <gtest/gtest.h>

#include <string>

#include "scenario/GameRun.h"

// Each row is a separate start of the game, and its whole output is compared, so an extra warning
// or log line fails the row just as a wrong message does.
TEST(CommandLineScenario, BadValuesAreRefusedWithOneLineNamingTheFlag) {
    struct Case {
        // Split and unquoted as a shell would do it: the '' after --seed arrives as an empty
        // argument.
        std::string args;
        // 2 when the command line itself is refused; 1 for the last row, whose scene name is well
        // formed but has no file.
        int exitCode;
        // The full text expected on stderr, without the closing newline, which the comparison
        // adds.
        std::string line;
    };
    // Several rows sit one step outside a limit: 4294967296 is one more than the largest seed, and
    // 65 letters are one more than a scene name may have. A change to a flag's range or wording
    // has to be made here too.
    const Case cases[] = {
        {"--bogus", 2, "ringroll: The following argument was not expected: --bogus (see --help)"},
        {"--window 12", 2, "ringroll: --window: expected WIDTHxHEIGHT, e.g. 720x1280, got \"12\""},
        // Read as int, 4294967297 wraps to 1.
        {"--window 4294967297x1", 2,
         "ringroll: --window: expected WIDTHxHEIGHT, e.g. 720x1280, got \"4294967297x1\""},
        {"--screen 720x1280x", 2,
         "ringroll: --screen: expected WIDTHxHEIGHT, e.g. 720x1280, got \"720x1280x\""},
        {"--levels 0", 2, "ringroll: --levels: Value 0 not in range 1 to 100000 (see --help)"},
        {"--ads maybe", 2, "ringroll: --ads: maybe not in {finish,skip,fail,unready} (see --help)"},
        // NaN compares false with every bound, so a plain range check lets it through.
        {"--seconds nan", 2,
         "ringroll: --seconds: expected a number from 0 to 1e+07, got \"nan\" (see --help)"},
        {"--seconds inf", 2,
         "ringroll: --seconds: expected a number from 0 to 1e+07, got \"inf\" (see --help)"},
        {"--fixed-dt nan", 2,
         "ringroll: --fixed-dt: expected a number from 0.0001 to 1, got \"nan\" (see --help)"},
        {"--fixed-dt -inf", 2,
         "ringroll: --fixed-dt: expected a number from 0.0001 to 1, got \"-inf\" (see --help)"},
        {"--screenshot-at nan --screenshot /tmp/never.png", 2,
         "ringroll: --screenshot-at: expected a number from 0 to 1e+07, got \"nan\" (see --help)"},
        {"--seed x", 2,
         "ringroll: --seed: expected a whole number from 0 to 4294967295, got \"x\" (see --help)"},
        {"--seed -1", 2,
         "ringroll: --seed: expected a whole number from 0 to 4294967295, got \"-1\" (see --help)"},
        {"--seed 4294967296", 2,
         "ringroll: --seed: expected a whole number from 0 to 4294967295, got \"4294967296\" (see --help)"},
        {"--seed 1.5", 2,
         "ringroll: --seed: expected a whole number from 0 to 4294967295, got \"1.5\" (see --help)"},
        {"--seed ''", 2,
         "ringroll: --seed: expected a whole number from 0 to 4294967295, got \"\" (see --help)"},
        {"--frame-jitter -3", 2,
         "ringroll: --frame-jitter: expected a whole number from 0 to 4294967295, got \"-3\" (see --help)"},
        // A frame is either of a fixed length or of a random one.
        {"--frame-jitter 1 --fixed-dt 0.02", 2, "ringroll: --fixed-dt excludes --frame-jitter (see --help)"},
        {"--seed 1 --seed 2", 2, "ringroll: --seed: given more than once (see --help)"},
        {"--seconds=1 --seconds 2", 2, "ringroll: --seconds: given more than once (see --help)"},
        {"--scene ../../x", 2,
         "ringroll: --scene: expected a scene name of at most 64 letters, digits, '_' and '-', got "
         "\"../../x\" (see --help)"},
        {"--scene /etc/passwd", 2,
         "ringroll: --scene: expected a scene name of at most 64 letters, digits, '_' and '-', got "
         "\"/etc/passwd\" (see --help)"},
        // A recorded session holds the scene's name, and its reader takes at most 64 characters.
        {"--scene " + std::string(65, 'a'), 2,
         "ringroll: --scene: expected a scene name of at most 64 letters, digits, '_' and '-', got \"" +
             std::string(65, 'a') + "\" (see --help)"},
        {"--scene nosuch", 1, "ringroll: assets/scene/nosuch.json: no such scene file"},
    };
    // Added after every row's own arguments, hence the leading space. One folder serves all rows,
    // as none of them is meant to get as far as playing. Rows should not name these two flags
    // themselves, since a repeated flag can be refused with a message of its own, as the --seed
    // and --seconds rows show.
    const std::string prefs = " --no-render --prefs-dir " + FreshDir("command-line").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun run = RunGame(c.args + prefs);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Exact equality, not a search: it also proves that the added flags draw no complaint and
        // that only the first problem is reported.
        EXPECT_EQ(run.err, c.line + "\n");
        EXPECT_EQ(run.out, "");
    }
}
