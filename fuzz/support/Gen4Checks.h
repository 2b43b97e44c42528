// What the generation-4 fuzz targets check of a list that a generation-4 reader returned: every
// object is of generation 4; an item owns exactly the records it announces, each of the length its
// header gives, within the size limits of one item; the text views run and the grids write only
// inside the rows and columns they set up.
#pragma once

class CObList;

void KesFuzzCheckGen4Objects(CObList* list);
