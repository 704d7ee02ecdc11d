// The engine's log: timestamped lines on stderr and, once a file is set, in a log file next to
// the store. Tests read what was logged through a LogCapture.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

// Safe to call from any thread. A line below the minimum level reaches neither stderr nor the
// file, but live captures still record it, so a test never depends on the level in force.
void write(LogLevel level, std::string_view message);
void debug(std::string_view message);
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);

// Also appends every line to this file, creating its folders; the first file set also gets the
// lines logged before it (the first 64). A file that cannot be opened is reported on stderr
// once and logging carries on without it. An empty path closes the file.
void setFile(const std::filesystem::path& path);
void setMinLevel(LogLevel level);
// Where the lines go instead of stderr (a phone's system log); called with each whole line,
// without its line break, under the log's lock. Empty: stderr again.
using Console = std::function<void(LogLevel level, std::string_view line)>;
void setConsole(Console console);
void setStderrEnabled(bool enabled);

// Back to the start-up state (no file, Info and up, stderr on), as a fresh process would have.
void reset();

// The file is moved to "<name>.1" (replacing the one before) once it reaches this size.
inline constexpr size_t kFileLimit = 1024 * 1024;

// Outside text made safe for one log line: control characters, backslashes and bytes that are
// not UTF-8 are escaped, and text beyond `limit` bytes (or characters) is cut, its full size in
// bytes after it.
enum class Cut { Bytes, Characters };
std::string escaped(std::string_view text, size_t limit, Cut unit = Cut::Bytes);

// "info", "warning"...: the tag written in brackets on every line.
std::string_view levelName(LogLevel level);

// Records the raw text of every line written anywhere while it is alive. Captures nest: each
// live one sees every line.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view substring) const;
    size_t count(std::string_view exactLine) const;
    void clear();

  private:
    std::vector<std::string> lines_;  // guarded by the log's mutex
};

}  // namespace log
}  // namespace ts
