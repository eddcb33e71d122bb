// kestavo-sim: the rules engine without a window, driven by JSON lines on stdin.

#include "base/brand.h"
#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "record/json_io.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Writes the fixed help text first, then one usage line per registry entry, so a newly registered
// call shows up under "Calls:" without an edit here. The request and option descriptions above
// that list are plain text and have to be kept in step with the code by hand.
void print_help(const kestavo::Registry& registry) {
    // The raw string ends at the first closing parenthesis followed directly by a double quote, so
    // that pair must not appear inside the help text. The literal has to finish with the "Calls:"
    // heading, because the loop below prints the entries straight after it.
    std::cout <<
        R"(kestavo-sim - the Kestavo rules engine, headless

Usage: kestavo-sim [--seed N] [--replay LOG] [--help] [--version]

Reads one JSON object per line on standard input and writes exactly one JSON
object per line on standard output, in order, flushed after each line. It ends
with exit status 0 at the end of the input.

Options:
  --seed N    seed the random source before the first line
  --replay LOG
              replay a session log (as {"op":"replay"}), write its answer and
              exit: 0 when every answer matched, 1 at the first that differs
  -h, --help  print this help and exit
  --version   print the version and exit

Requests:
  {"op":"seed","value":N}
      Seed the random source (also --seed N before the first line). -> {"ok":true}
  {"op":"new","team":T,"manager":M,"trait":"Balanced","tier":"bronze","livery":0,"logo":"shield"}
      Start a career as the new-career screen does: names trimmed, "The Boss" for
      an empty manager, the tier's cash (bronze, silver, gold, diamond, platinum),
      livery = index into the team colours, the welcome news; then normalise,
      which completes every career the game takes up. Only "team" is required.
      -> {"ok":true}
  {"op":"load","path":P}    Load a save file, then normalise it; the random
                            source carries on where the save left it. -> {"ok":true}
  {"op":"save","path":P}    Write a save file (atomic), with the random source's
                            state in its _meta.  -> {"ok":true}
  {"op":"state"}            -> {"ok":true,"state":{...}} (the career record, without _meta)
  {"op":"set","path":"team.cash","value":V}
      Set one value addressed by a dotted path through the state (object keys and
      list indexes, e.g. "cars.0.wear"); the career is rebuilt from the result, so
      a value of the wrong type is refused. -> {"ok":true}
  {"op":"begin","state":{...},"rng":"..."}
      Take up a career exactly as given, with the random source at the given
      state (a session log's first line). -> {"ok":true}
  {"op":"replay","path":LOG}
      Run a session log: the game writes one beside each career it plays
      (<slot>.log in the save folder): the career as it stood, then every
      operation the player made since, each with the answer it got. Stops at
      the first answer that differs:
      -> {"ok":false,"error":"line N: the answer differs","line":N,
          "request":{...},"expected":{...},"actual":{...}}
      -> {"ok":true,"result":{"lines":N}}, the career then as the player left it
  {"op":"call","name":OP,"args":[...]}
      Run a rule by name. Operations answer {"ok":b,"message":s}; queries and
      ticks answer {"ok":true,"result":...}. Records are passed by their index in
      their list (car, roster driver, market driver, venture offer ...).

Errors (a malformed line, an unknown op or call, wrong arguments, a number
outside the range its argument accepts, such as a part level above 6) answer
{"ok":false,"error":"..."} and the session goes on with the career unchanged.

save_game, list_saves, gold_cups and add_gold_cup use the save folder, which
KESTAVO_SAVE_DIR overrides.

Environment:
  KESTAVO_SAVE_DIR  the save folder

Exit status:
  0           the input ended (or --replay matched throughout)
  1           --replay met an answer that differs, or a log it cannot run
  2           a command line it does not understand

See also:
kestavo(6), kestavo-shot(6)

Calls:
)";
    for (const auto& [name, usage] : registry.entries()) std::cout << "  " << usage << "\n";
}

}  // namespace

// Arguments take effect from left to right as they are read: --help wins over a bad argument that
// comes after it, but not over one before it. Only when all of them are accepted does main either
// run a single replay or answer stdin line by line.
int main(int argc, char** argv) {
    kestavo::Registry registry;
    // Filled before the arguments are read because --help lists its entries.
    kestavo::register_all(registry);

    std::optional<std::string> replay;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            print_help(registry);
            return 0;
        }
        if (a == "--version") {
            std::cout << "kestavo-sim " << kestavo::VERSION << "\n";
            return 0;
        }
        // A --seed in last place, with no value after it, fails this test and ends as an unknown
        // argument with status 2. The same goes for --replay.
        if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            std::string v = argv[++i];
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // An empty value needs its own test: strtoull then stops at the terminator, just as it
            // does after a good number. For "12x" it stops at the x, so the value is refused.
            if (v.empty() || *end != '\0') {
                std::cerr << "kestavo-sim: --seed needs a whole number\n";
                return 2;
            }
            kestavo::rng::seed(n);
            continue;
        }
        if (a == "--replay" && i + 1 < argc) {
            // A repeated --replay overwrites the earlier path, so only the last log is run.
            replay = argv[++i];
            continue;
        }
        std::cerr << "kestavo-sim: unknown argument " << a << " (try --help)\n";
        return 2;
    }

    // Has to come before the first use of the standard streams on this path; the branches above
    // that print to std::cout return at once.
    std::ios::sync_with_stdio(false);
    kestavo::SimSession session(registry);
    if (replay) {
        // The request is built as a JSON value rather than as text, so quotes or backslashes in
        // the path need no escaping.
        const kestavo::Json answer = session.handle({{"op", "replay"}, {"path", *replay}});
        std::cout << kestavo::dump_json_line(answer) << '\n';
        // An answer without an "ok" member counts as a failure and gives status 1.
        return answer.value("ok", false) ? 0 : 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        // Lines with CRLF endings keep their carriage return after getline. A blank line is still
        // handed on, which keeps one output line for each input line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The flush lets a program that waits for each answer before sending its next request make
        // progress; without it the answer could sit in the buffer and both sides would wait.
        std::cout << session.handle_line(line) << '\n' << std::flush;
    }
    // Reached at the end of input whatever the answers were, so a caller must look at "ok" in each
    // line to find failed requests.
    return 0;
}
