// What storage shows of itself on the screen. The screens belong to the shell
// above this layer, which the library installs at start-up (KesComnStartup);
// using them before that is a start-up fault and aborts.
#pragma once

struct StorageInterface {
    // The error box for a write below the first storage sector.
    void (*writeRefused)() = nullptr;
};

// Installs the interface and answers the one it replaces.
StorageInterface SetStorageInterface(const StorageInterface& shown);

// Shows the refused-write error box through the installed interface.
void StorageShowWriteRefused();
