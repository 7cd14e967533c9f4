// The option table: --help lists every option with its help, and each command refuses an
// option that is not its own with the message it always gave.

#include "app/option_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skv {
namespace {

// The lines of an option's help, each as --help shows it after its indentation.
std::vector<std::string> lines_of(const char* text) {
    // A text without a line break gives one line, and a break at the very end gives an empty last
    // line, so the result has at least one entry and lines[0] can be read without a check. For
    // "a\nb" the first pass stores "a" and moves from to 2; the second finds no break and stores
    // "b".
    std::vector<std::string> out;
    std::string s(text);
    for (size_t from = 0;;) {
        size_t end = s.find('\n', from);
        out.push_back(s.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos) return out;
        from = end + 1;
    }
}

TEST(OptionTable, HelpListsEveryOptionWithItsHelp) {
    const std::string help = CommandLine::help();
    for (const CommandOption& o : CommandOptions::all()) {
        // The leading line break and two spaces tie the match to the start of a row, so an option
        // named inside another's help text is not taken for its row.
        std::string head =
            std::string("\n  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        for (const char* text : {o.help, o.simulate_help}) {
            if (!text) continue;
            std::vector<std::string> lines = lines_of(text);
            // The head can also match a longer name that begins the same way, or another row of
            // the same name, so the search goes on until the text after the padding is this help's
            // first line.
            size_t at = help.find(head);
            // The first line beside the option's name, the rest under it in order.
            while (at != std::string::npos &&
                   help.compare(help.find_first_not_of(' ', at + head.size()), lines[0].size(),
                                lines[0]) != 0)
                at = help.find(head, at + 1);
            ASSERT_NE(at, std::string::npos) << o.name << ": " << lines[0];
            // Here end is the break that closes the first line; at + 1 steps over the break that
            // head itself begins with. Each expected line carries a break at both ends, and the
            // closing one opens the next: for "abc" the line is 26 characters long and end moves
            // on by 25.
            size_t end = help.find('\n', at + 1);
            for (size_t l = 1; l < lines.size(); ++l) {
                std::string line = "\n" + std::string(21, ' ') + lines[l] + "\n";
                EXPECT_EQ(help.compare(end, line.size(), line), 0) << o.name << ": " << lines[l];
                end += line.size() - 1;
            }
        }
    }
}

TEST(OptionTable, EachCommandRefusesAnOptionNotItsOwnAsItAlwaysDid) {
    struct Command {
        const char* name;
        unsigned mode;
        bool balance;                     // read by BalanceCommand
        std::vector<std::string> before;  // the arguments before the option
    };
    const Command commands[] = {
        {"play", CommandOption::kPlay, false, {}},
        {"simulate", CommandOption::kSimulate, false, {"simulate"}},
        {"validate", CommandOption::kValidate, false, {"validate"}},
        {"balance", CommandOption::kBalance, true, {}},
        {"balance merge", CommandOption::kMerge, true, {"merge", "a"}},
    };
    int refused = 0;
    for (const CommandOption& o : CommandOptions::all())
        for (const Command& c : commands) {
            // A mode bit counts only if the row is read by the same parser as the command, which a
            // non-null balance tells.
            const bool own_parser = c.balance == (o.balance != nullptr);
            if (own_parser && (o.modes & c.mode)) continue;
            // The same name may be another row's of this command (balance --seconds).
            if (CommandOptions::find(o.name, c.balance, c.mode)) continue;
            std::vector<std::string> args = c.before;
            args.push_back(o.name);
            // With a value supplied, a missing one cannot be the reason for the refusal.
            if (o.value) args.push_back("1");
            const std::string name = o.name;
            std::string error, expected;
            if (c.balance) {
                BalanceCommand::Args parsed;
                EXPECT_FALSE(BalanceCommand::parse(args, parsed, error)) << c.name << " " << name;
                // This lookup names no mode: it separates a name that the balance parser knows for
                // another mode from one it does not know.
                expected = CommandOptions::find(o.name, true)
                               ? "balance merge: option " + name +
                                     " does not apply (merge takes the arguments of the shards)"
                               : "balance: unknown option '" + name + "'";
            } else {
                CommandLine parsed;
                EXPECT_FALSE(CommandLine::parse(args, parsed, error)) << c.name << " " << name;
                expected =
                    !CommandOptions::find(o.name, false) ? "unknown option '" + name + "'"
                    : c.mode == CommandOption::kPlay
                        ? "option " + name + " does not apply to play (it belongs to simulate)"
                        : "option " + name + " does not apply to " + c.name;
            }
            EXPECT_EQ(error, expected) << c.name << " " << name;
            ++refused;
        }
    // Without this floor, an empty table or a skip that matched too much would pass with nothing
    // tested.
    EXPECT_GT(refused, 40);
}

TEST(OptionTable, OneRowPerOptionOfACommand) {
    const unsigned modes[] = {CommandOption::kPlay, CommandOption::kSimulate,
                              CommandOption::kBalance, CommandOption::kMerge};
    for (const CommandOption& o : CommandOptions::all())
        for (unsigned m : modes)
            if (o.modes & m) {
                // Comparing addresses finds duplicates: a lookup returns one row, so of two rows
                // with the same name, parser and mode, at least one differs from it.
                const CommandOption* found = CommandOptions::find(o.name, o.balance != nullptr, m);
                EXPECT_EQ(found, &o) << o.name << " is in the table twice for one command";
            }
}

}  // namespace
}  // namespace skv
