// What is wrong with a file that cannot be opened (a memory image, a catalog, a bitmap), in words,
// for the one message that names the file, in one form for every kind of file: the file's name in
// quotes on the first line, what is wrong below it. The libraries' own failures name the file in
// several ways ("Failed to open <path>", "Failed to load <path>", the path alone, each with the
// reason on a second line where the reader found one), or say "Application ERROR." when an image's
// contents do not read; their reasons are taken into the one form.
#pragma once
#include <functional>
#include <string>

enum class FileKind {
    MainImage,     // ".g1r" and ".g1m": a main-memory file
    StorageImage,  // ".g1s"
    TextCatalog,   // ".cat"
    RecordCatalog, // ".kes"
    Bitmap,        // ".bmp" and ".dib"
};

// What the file's first bytes and its length show to be wrong ("" when they show nothing): a file
// that cannot be read (with the system's reason), an empty or too short one, one whose header is
// not of its kind, one that ends before the length its header gives.
std::string FileProblem(const char* path, FileKind kind);

// The message for a file that cannot be opened: its name in quotes, then what is wrong.
std::string FileProblemMessage(const char* path, const std::string& problem);

// Runs `open` with the error messages it shows held back (questions still reach the user). When it
// fails (false) the user sees one message naming the file, with FileProblem's reason where it finds
// one, else the reason of a held message that names the file, else the held messages that say why
// (one below the other), else `fallback`. When it succeeds the held messages are shown as they came.
bool OpenNamingTheProblem(const char* path, FileKind kind, const std::string& fallback,
                          const std::function<bool()>& open);
