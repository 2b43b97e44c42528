// Stands in for the main-memory image buffer and its initialisation until main memory exists.
#pragma once

void MainMemoryStartupPlaceholder();
