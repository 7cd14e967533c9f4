#pragma once
// The one table of command-line options: each option's name, value, the commands that take
// it, where its value is stored and its help; both parsers and --help read it.

#include <span>
#include <string>
#include <string_view>

#include "app/balance_command.hpp"
#include "app/command_line.hpp"

namespace skv {

struct CommandOption {
    // The commands that take an option.
    static constexpr unsigned kPlay = 1, kSimulate = 2, kValidate = 4, kBalance = 8, kMerge = 16;

    // Reads the value (empty for a flag) into the arguments; false with the problem. A game
    // option's problem is the whole message; a balance option's follows "balance NAME: ".
    using StoreRun = bool (*)(std::string_view name, const std::string& value, CommandLine& out,
                              std::string& error);
    using StoreBalance = bool (*)(const std::string& value, BalanceCommand::Args& out,
                                  std::string& error);

    const char* name;      // "--level"
    const char* value;     // its placeholder in the help ("N"); null: a flag, without a value
    unsigned modes;        // the commands that take it
    StoreRun run;          // stores a game option (play, simulate, validate)
    StoreBalance balance;  // or a balance option (balance, balance merge)
    // Its help: "\n" starts a line under the first. For simulate, simulate_help when given.
    const char* help;
    const char* simulate_help;
};

class CommandOptions {
  public:
    static std::span<const CommandOption> all();
    // The game option (balance: the balance option) of that name taken by one of `modes`;
    // null when there is none.
    static const CommandOption* find(std::string_view name, bool balance, unsigned modes = ~0u);
    // The options of one command as --help lists them, an option a line and its help beside.
    static std::string help(unsigned mode);
    // A whole number within [lo, hi] written in at most `max_chars` characters.
    static bool to_int(const std::string& s, long long lo, long long hi, long long& out,
                       size_t max_chars);
};

}  // namespace skv
