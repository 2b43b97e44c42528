// The layout that every list and matrix grid shares: `rows` x `columns` cells, row 0 and column 0
// holding the headings 1, 2, ... ; the heading column 400 wide, the value columns 650.
#pragma once

class IKesGridSink;

void SetGridHeadings(IKesGridSink* grid, long rows, long columns);
