// What is wrong with a memory image or a catalog file that cannot be opened, in words, for the one
// message that names the file: the libraries' own open failures say that the file failed to open
// (with the reason on a second line where the reader found one), or "Application ERROR." when an
// image's contents do not read.
#pragma once
#include <functional>
#include <string>

enum class FileKind {
    MainImage,    // ".g1r" and ".g1m": a main-memory file
    StorageImage, // ".g1s"
    TextCatalog,  // ".cat"
};

// What the file's first bytes and its length show to be wrong ("" when they show nothing): a file
// that cannot be read (with the system's reason), an empty or too short one, one whose header is
// not of its kind, one that ends before the length its header gives.
std::string FileProblem(const char* path, FileKind kind);

// The message for a file that cannot be opened: its name in quotes, then what is wrong.
std::string FileProblemMessage(const char* path, const std::string& problem);

// Runs `open` with the error messages it shows held back (questions still reach the user). When it
// fails (false) the user sees a message naming the file with FileProblem's reason where it finds
// one, else with the reason of a held "Failed to open" message, else the held messages that say
// why as they came, else one naming the file with `fallback`.
// When it succeeds the held messages are shown as they came.
bool OpenNamingTheProblem(const char* path, FileKind kind, const std::string& fallback,
                          const std::function<bool()>& open);
