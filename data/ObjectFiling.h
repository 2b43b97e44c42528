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

// For a receive, once the object's data has come: whether it is a second copy of an item the list
// holds already (the calculator sent that item earlier in this transfer) and the user, asked with
// the question naming the item, declines to let it replace the first. A copy declined is the
// caller's to drop; one that is not declined replaces the first when it is filed. Asks nothing for
// an item the list does not hold. Leaves the link error state as it was.
bool SecondCopyDeclined(CObList* list, CKesmoObject* object);
