// Filing a freshly read data object into the list that a reception or a file load builds: the
// object's list object (itself, or a container that has taken it over) is added to the list, where
// it may be merged into an object of its class. Shared by every generation and every medium.
#pragma once

class CObList;
class CKesmoObject;

// Hands the object over to the list: 1 when the list took it (as it stands or merged); 0 when no
// list object could be made or the list refused it; the object (or the container that took it
// over) is then deleted, so nothing is left to the caller either way. Shows no message.
int FileReadObject(CObList* list, CKesmoObject* object);
