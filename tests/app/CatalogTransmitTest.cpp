// Transmit from a catalog window to a scripted calculator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalog/CatalogCommands.h"
#include "data/convert/KESConverter.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/OlderSerialCalculator.h"

namespace catalog_transmit_test {

namespace {
// The first item of the object as it travels: its header and its records.
older::Item TravellingItem(CKesmoObject* object)
{
    int length = 0;
    const BYTE* header = object->GetItem(0, length);
    older::Item item{Bytes(header, header + length), {}};
    // GetRecord takes an index within the whole object, so the loop counts on from the index of
    // the first item's first record.
    const int first = object->GetRecordIndex(0, 0);
    for (int i = 0; i < object->GetItemRecordCount(0); ++i) {
        int size = 0;
        int mustFree = 0;
        BYTE* record = object->GetRecord(first + i, size, &mustFree);
        // The bytes are copied before the buffer may be freed below; only a record that came back
        // with mustFree set is released here.
        item.records.push_back(Bytes(record, record + size));
        if (mustFree)
            CKesmoObject::FreeBuffer(record);
    }
    return item;
}

// The items of every object of the list, as stored.
std::vector<std::string> StoredItems(CObList* list)
{
    std::vector<std::string> items;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        for (int i = 0; i < object->GetItemCount(); ++i) {
            int length = 0;
            const BYTE* item = object->GetItem(i, length);
            // The explicit length keeps zero bytes inside an item, which a plain C string would
            // stop at.
            items.emplace_back(reinterpret_cast<const char*>(item), std::size_t(length));
        }
    }
    return items;
}
} // namespace

// The expected item comes from running KESConverter on an equal catalog, so this checks that
// Transmit sends that conversion's result, not that the conversion itself is right.
TEST(CatalogTransmit, AGeneration4CatalogGoesOutAsGeneration5ForThatModelType)
{
    CatalogWindows w;
    OlderSerialCalculator link;

    // What the calculator must receive: the programs in their generation-5 form.
    OwnedCatalog source(ListOf({Programs(4, {"ALPHA"})}));
    KESConverter converter;
    converter.SpecifyObList(source.list);
    OwnedCatalog expected(converter.GetConvertedList(5));
    ASSERT_TRUE(expected.list && !expected.list->IsEmpty());
    const older::Item program = TravellingItem(static_cast<CKesmoObject*>(expected.list->GetHead()));
    // The calculator's side of the exchange is scripted in full before the command runs: model
    // headers first, then the one converted item, then the end record.
    link.calc.AnswerCall()
        .Expect(older::Record(gen5data::ModelHeader()))
        .Send(older::Record(gen5data::CalculatorModelHeader(B("038400"), 'N')))
        .ExpectStatus(older::kOk)
        .Status(older::kOk)
        .ExpectItem(program)
        .ExpectEnd(gen5data::EndRecord());

    CCatalogDoc* doc = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    // The program starts with model type 2; type 3 calls for generation 5, so this generation-4
    // catalog has to be converted.
    w.pcLink.SetModelType(3);
    CatalogWindows::Select(doc, {0});
    // Answers are used up in the order queued, and they go on link.ui, which receives the messages
    // while the link exists.
    link.ui.ExpectMessage(IDOK); // the calculator is ready to receive
    link.ui.ExpectMessage(IDOK); // converted first
    CatalogWindows::ViewOf(doc)->OnCommand(ID_CATALOG_TRANSMIT);
    link.ExpectCalculatorDone();
    ASSERT_EQ(link.ui.MessageTexts().size(), 2u);
    EXPECT_EQ(link.ui.MessageTexts()[0], "Transmit\nMake sure calculator in receive mode");
    // The first 30 characters are exactly this phrase; the rest of the message is left unchecked.
    EXPECT_EQ(link.ui.MessageTexts()[1].Left(30), "Data to be transferred differs");
    // The catalog itself keeps its generation.
    EXPECT_EQ(doc->GetGeneration(), 4);
    link.ui.VerifyAndClear();
}

TEST(CatalogTransmit, ReceivedIntoACatalogWindowSavedAndReadBack)
{
    CatalogWindows w;
    {
        OlderSerialCalculator link;
        link.calc.Call().SendItem(gen4data::ReferenceMatrix()).SendItem(gen4data::ReferenceProgram())
            .SendEnd(older::EndRecord4());
        ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_LINK_RECEIVE));
        link.ExpectCalculatorDone();
        link.ui.VerifyAndClear();
    }
    // The link and its ui ended with the block above, so messages must be routed back to w.ui
    // before the save asks for a file.
    SetUserInterface(&w.ui);
    // No catalog was opened by the test, so the single document is the one Receive made.
    ASSERT_EQ(w.catalogs->Documents().size(), 1u);
    auto* doc = static_cast<CCatalogDoc*>(w.catalogs->Documents().front());
    EXPECT_EQ(doc->GetGeneration(), 4);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(CatalogWindows::Lines(doc).size(), 2u);
    // Copied now because the document is closed before the comparison.
    const std::vector<std::string> received = StoredItems(doc->GetObList());

    const CString path = w.folder.File("RECEIVED.cat");
    // DoSave gets no path below, so it asks, and this supplies the path and generation 4.
    w.ui.ExpectSaveType(path, 4);
    ASSERT_TRUE(doc->DoSave(nullptr, true));
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
    // Deferred deletions run here, so the first window is gone before the file is opened again.
    CatalogWindows::Flush();

    auto* reopened = dynamic_cast<CCatalogDoc*>(w.pcLink.OpenDocumentFile(path));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(StoredItems(reopened->GetObList()), received);
    EXPECT_EQ(CatalogWindows::Lines(reopened).size(), 2u);
    w.ui.VerifyCsv();
}

}  // namespace catalog_transmit_test
