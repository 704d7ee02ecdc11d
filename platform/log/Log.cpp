// One mutex guards the sinks and the capture list: lines may come from worker threads, and a
// line must never interleave with another on stderr or in the file.
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/log/FileKind.h"

namespace ts::log {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    bool stderrEnabled = true;
    Console console;
    std::ofstream file;
    std::filesystem::path filePath;
    uintmax_t fileSize = 0;
    std::vector<std::vector<std::string>*> captures;
    // The lines of the start, before the file was known (the player opens its window and
    // starts decoding before it knows where its folders are); written to it when it opens.
    std::vector<std::string> beforeFile;
    bool fileSet = false;
};

constexpr size_t kLinesBeforeFile = 64;

// Built on first use so that logging from another static's constructor is safe.
LogState& state() {
    static LogState s;
    return s;
}

std::string timestampNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(millis));
    return text;
}

// Moves the full file aside as the one old file and starts an empty one (mutex held).
void rotate(LogState& s) {
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    std::error_code ec;
    std::filesystem::path old = s.filePath;
    old += ".1";
    std::filesystem::rename(s.filePath, old, ec);
    // Where the old file cannot be replaced, the log starts over rather than growing on.
    s.file.open(s.filePath,
                std::ios::out | (ec ? std::ios::trunc : std::ios::app) | std::ios::binary);
    s.fileSize = 0;
}

}  // namespace

std::string_view levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (auto* capture : s.captures) capture->emplace_back(message);
    if (level < s.minLevel) return;
    if (!s.stderrEnabled && !s.file.is_open() && s.fileSet) return;

    std::string line = timestampNow();
    line += " [";
    line += levelName(level);
    line += "] ";
    line += message;
    line += '\n';
    if (!s.fileSet && s.beforeFile.size() < kLinesBeforeFile) s.beforeFile.push_back(line);
    if (s.stderrEnabled && s.console) {
        s.console(level, std::string_view(line).substr(0, line.size() - 1));
    } else if (s.stderrEnabled) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    if (s.file.is_open()) {
        // Flushed per line: the lines before a crash are the ones that matter most.
        s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
        s.file.flush();
        s.fileSize += line.size();
        if (s.fileSize >= kFileLimit) rotate(s);
    }
}

namespace {

// The length of the UTF-8 sequence at `i` when it is well formed and no control character,
// else 0 (the byte is then escaped on its own).
size_t printableUtf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        if (lead == 0xC2) low = 0xA0;  // U+0080 to U+009F are control characters
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string escaped(std::string_view text, size_t limit, Cut unit) {
    std::string out;
    size_t used = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = 1;
        std::string piece;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\\') {
            piece = "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            piece.assign(1, static_cast<char>(c));
        } else if (const size_t length = c >= 0x80 ? printableUtf8Length(text, i) : 0; length > 0) {
            n = length;
            piece.assign(text.substr(i, n));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            piece = hex;
        }
        used += unit == Cut::Bytes ? n : 1;
        if (used > limit) break;
        out += piece;
        i += n;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void debug(std::string_view message) {
    write(LogLevel::Debug, message);
}
void info(std::string_view message) {
    write(LogLevel::Info, message);
}
void warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void error(std::string_view message) {
    write(LogLevel::Error, message);
}

void setConsole(Console console) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.console = std::move(console);
}

void setFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    s.filePath = path;
    s.fileSize = 0;
    std::vector<std::string> before = std::move(s.beforeFile);
    s.beforeFile.clear();
    s.fileSet = true;
    if (path.empty()) return;

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::error_code sizeError;
    const uintmax_t existing = std::filesystem::file_size(path, sizeError);
    // Opening a FIFO would wait for a reader for ever; a link could lead into any file.
    const std::string kind = unusualFileKind(path, true);
    if (kind.empty()) s.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (s.file.is_open() && !sizeError) {
        s.fileSize = existing;
        if (existing >= kFileLimit) rotate(s);
    }
    if (s.file.is_open()) {
        for (const std::string& line : before) {
            s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
            s.fileSize += line.size();
        }
        s.file.flush();
    }
    if (!s.file.is_open()) {
        s.file.clear();
        // Said on stderr whatever the settings: without the file it is the only place left.
        std::string message = "cannot open log file " + path.string();
        if (!kind.empty())
            message += " (it is " + kind + ", not a regular file)";
        else if (ec)
            message += " (" + ec.message() + ")";
        message += "; logging to stderr only";
        for (auto* capture : s.captures) capture->push_back(message);
        const std::string line = timestampNow() + " [error] " + message + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

void setMinLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.minLevel = level;
}

void setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void reset() {
    setFile({});
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.fileSet = false;
    s.minLevel = LogLevel::Info;
    s.stderrEnabled = true;
    s.console = nullptr;
}

LogCapture::LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(&lines_);
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, &lines_);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    return lines_;
}

bool LogCapture::contains(std::string_view substring) const {
    std::lock_guard lock(state().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(substring) != std::string::npos;
    });
}

size_t LogCapture::count(std::string_view exactLine) const {
    std::lock_guard lock(state().mutex);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), exactLine));
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    lines_.clear();
}

}  // namespace ts::log
