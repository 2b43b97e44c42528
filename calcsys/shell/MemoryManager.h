// The memory manager, the application of the main-menu folder "@MEMORY": it
// opens the main-memory item list and the storage browser on one shared
// list, saves the whole main memory as the backup file BACKUP.g1m in a
// folder of the storage memory (or the SD card) and loads it back, and
// optimises a storage device. It never returns by itself: the MENU key of
// the application manager leaves it.
#pragma once

#include <cstdint>

// The application's entry (the arguments of an application entry are not used).
int MemoryManagerMain(int first, std::uint16_t subMode);
// The backup screen and its loop, until EXIT.
void BackupMenu();
void BackupToStorage();
void RestoreFromStorage();
void OptimizeStorage();
