// The grid window's document: an item window (CItemDoc) that only shows its item, so Save writes
// nothing and tells no owner; the view never marks it modified, so closing never asks.
#pragma once
#include "app/shell/ItemDoc.h"

class CFlexDoc : public CItemDoc {
public:
    bool OnSaveDocument(const char*) override { return true; }
};
