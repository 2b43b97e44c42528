// What storage shows of itself on the screen: the error box of a refused
// write, the popup that covers a long operation and the points where the
// operation makes progress. The screens belong to the shell above this
// folder, which defines them (UpwardCalls.h); a test may install an interface
// of its own, and a null member stops its call with a message.
#pragma once

struct StorageInterface {
    // The error box for a write below the first storage sector.
    void (*writeRefused)() = nullptr;
    // Opens and closes the popup of a size (5 or 6) over a long operation.
    void (*progressOpen)(int size) = nullptr;
    void (*progressClose)(int size) = nullptr;
    // Where a long operation makes progress (the calculator refreshes its
    // display there; the PC has nothing to show).
    void (*progressStep)() = nullptr;
    // Closes the cleared popup that the caller of a main-memory backup or
    // import opened over it.
    void (*closeCleared)() = nullptr;
};

// The shell's screens, shown from the start; defined in
// calcsys/shell/StorageShown.cpp.
extern const StorageInterface kShellStorageInterface;

// Installs the interface and answers the one it replaces.
StorageInterface SetStorageInterface(const StorageInterface& shown);

// Each member of the installed interface.
void StorageShowWriteRefused();
void StorageProgressOpen(int size);
void StorageProgressClose(int size);
void StorageProgressStep();
void StorageCloseCleared();
