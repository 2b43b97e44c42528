// A catalog window's Copy and Cut fill the shared clipboard with catalog objects, which none of the
// memory browsers' sources describes: the clip source becomes 0, so that a browser refuses to paste
// them.
#include <gtest/gtest.h>

#include "app/catalog/CatalogCommands.h"
#include "tests/app/CatalogTestWindows.h"

namespace catalog_clip_source_test {

TEST(CatalogClipSource, CopyAndCutLeaveNoBrowserSource)
{
    CatalogWindows w;
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA", "BETA"})}));
    CCatalogView* view = CatalogWindows::ViewOf(source);
    CatalogWindows::Select(source, {0});
    view->OpenSelected();
    for (unsigned id : {unsigned(ID_CATALOG_EDIT_COPY), unsigned(ID_CATALOG_EDIT_CUT)}) {
        SCOPED_TRACE(id);
        w.pcLink.SetClipSource(4);  // left by a PC image's Copy
        CatalogWindows::Select(source, {1});
        view->OnCommand(id);
        EXPECT_FALSE(w.Clip()->IsEmpty());
        EXPECT_EQ(w.pcLink.GetClipSource(), 0);
    }
}

}  // namespace catalog_clip_source_test
