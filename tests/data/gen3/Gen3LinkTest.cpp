// Generation-3 transfers over the older link protocol against the scripted calculator on a
// pseudo-terminal: what the PC answers while it reads, and what the transfer turns into.

#include "common/images/DibFile.h"
#include "common/link/LinkCom.h"
#include "data/RecordDataFrame.h"
#include "tests/data/gen3/Gen3Test.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/OlderSerialCalculator.h"

namespace gen3_link_test {

using namespace gen3data;

namespace {
class Gen3Link : public Gen3Test, protected OlderSerialCalculator {
protected:
    Gen3Link() { Describe(MODEL_GEN4, 9600); }

    // What the reception does before handing over: open, handshake, read the first header and
    // acknowledge it, then the generation-3 reception.
    CObList* Receive()
    {
        CLinkCom link(&device);
        CObList* list = nullptr;
        if (link.Open(LINK_RECEIVE, 0) && link.StartReception()) {
            BYTE header[38];
            if (link.ReadHeaderRecord(header, 38, 0) && link.WriteStatus(older::kOk))
                list = CKesmoObject3::ReceiveLinkData(&link, header, 38);
        }
        link.Close(1);
        return list;
    }

    // What the screen capture does with a screen header: the object of its class reads the screen.
    std::unique_ptr<CKesmoObject3> Capture()
    {
        CLinkCom link(&device);
        std::unique_ptr<CKesmoObject3> screen;
        if (link.Open(LINK_SCREEN, 0) && link.StartReception()) {
            BYTE header[38];
            if (link.ReadHeaderRecord(header, 38, 0) && CKesmoObject3::IsScreenImage(header, 38) &&
                link.WriteStatus(older::kOk)) {
                screen.reset(CKesmoObject3::ConstructKesmoObject(header, 38));
                if (screen && screen->AddItem(header, 38, 0) >= 0) {
                    screen->SetBarRange(&link);
                    if (!screen->ReadDataLoop(&link))
                        screen.reset();
                }
            }
        }
        link.Close(1);
        return screen;
    }
};

// The records of a record file, each whole (':' to checksum).
std::vector<Bytes> SplitRecords(const Bytes& file, const std::vector<std::size_t>& bodies)
{
    std::vector<Bytes> records;
    std::size_t at = 0;
    for (std::size_t body : bodies) {
        records.emplace_back(file.begin() + long(at), file.begin() + long(at + body + 2));
        at += body + 2;
    }
    return records;
}
} // namespace

TEST_F(Gen3Link, CalculatorSendsAnM1MatrixThatBecomesMatA)
{
    // The reference transfer: the header, six value records, the end record.
    const Bytes file = ReadBytes(Gen3VectorPath("matrix-m1.kes"));
    const auto records = SplitRecords(file, {38, 12, 12, 12, 12, 12, 12, 12});
    calc.Call();
    for (const Bytes& record : records)
        calc.Send(record).Expect(B({older::kOk}));
    OwnedList list(Receive());
    ExpectCalculatorDone();
    // The handshake answer, then one acknowledgement for the header and each data record.
    EXPECT_EQ(pty.Script().Received(), B({0x13}) + Bytes(8, 0x06));
    ASSERT_EQ(Shape(list.get()), "CKes4Matrix");
    CKesmoObject* matrix = ObjectAt(list.get(), 0);
    EXPECT_EQ(matrix->GetItemName(0).str(), "Mat A");
    // The values as the reference's generation-4 file holds them.
    const CString saved = folder.File("matrix.kes");
    ASSERT_EQ(SaveRecordFile(saved, list.get()), 1);
    EXPECT_EQ(ReadBytes(saved.str()), ReadBytes(Gen3VectorPath("matrix-m1-gen4.kes")));
}

TEST_F(Gen3Link, EditorFilesAreReadUpToTheEndHeader)
{
    const Bytes program = B("A+B") + B({0xFF});
    Bytes name = B("EDIT");
    name.resize(8, 0xFF);
    const Bytes header = Header("FN", BigEndian(unsigned(program.size() + 2), 3) + B({0, 0}) + name);
    calc.Call().SendItem({header, {program}}).SendItem({header, {program}}).SendHeader(EndRecord(38));
    OwnedList list(Receive());
    ExpectCalculatorDone();
    ASSERT_EQ(Shape(list.get()), "CKes4ProgramFile");
    EXPECT_EQ(ObjectAt(list.get(), 0)->GetItemCount(), 2);
}

// An editor file whose name is none (fill bytes), blanks only or begins with fill bytes has no name
// a catalog line can hold: once its data has come it is not kept, and the user is told why.
TEST_F(Gen3Link, EditorFilesWithoutANameAreNotKept)
{
    const Bytes program = B("A+B") + B({0xFF});
    const struct {
        const char* what;
        const char* type;
        Bytes name;
    } cases[] = {
        {"one editor file, no name", "EN", Bytes(8, 0xFF)},
        {"one editor file, blanks", "EN", B("        ")},
        {"one editor file, fill then a letter", "EN", B({0xFF, 'A', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"all editor files, the second without a name", "FN", Bytes(8, 0xFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes good = B("EDIT");
        good.resize(8, 0xFF);
        const auto header = [&](const Bytes& name) {
            return Header(c.type, BigEndian(unsigned(program.size() + 2), 3) + B({0, 0}) + name);
        };
        calc.Call();
        if (std::string(c.type) == "FN")
            calc.SendItem({header(good), {program}}).SendItem({header(c.name), {program}}).SendHeader(EndRecord(38));
        else
            calc.SendItem({header(c.name), {program}});
        const std::size_t before = ui.MessageTexts().size();
        ui.ExpectMessage();
        OwnedList list(Receive());
        ExpectCalculatorDone();
        EXPECT_EQ(list.get(), nullptr);
        ASSERT_EQ(ui.MessageTexts().size(), before + 1);
        EXPECT_EQ(ui.MessageTexts().back().str().substr(0, 14), "Receive error\n");
        EXPECT_NE(ui.MessageTexts().back().str().find(kUnnamedReceivedText), std::string::npos);
        ui.VerifyAndClear();
    }
}

// A named program whose name field holds fill only could be neither listed nor saved: the transfer
// brings nothing, and the message says why.
TEST_F(Gen3Link, AProgramWithoutANameIsDroppedWithItsReason)
{
    const Bytes program = B("A+B") + B({0xFF});
    Bytes named = B("EDIT");
    named.resize(8, 0xFF);
    const Bytes size = BigEndian(unsigned(program.size() + 2), 3);
    ui.ExpectMessage();
    calc.Call()
        .SendItem({Header("FN", size + B({0, 0}) + named), {program}})
        .SendItem({Header("FN", size + B({0, 0}) + Bytes(8, 0xFF)), {program}})
        .SendHeader(EndRecord(38));
    OwnedList list(Receive());
    ExpectCalculatorDone();
    EXPECT_EQ(list.get(), nullptr);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].str(), ReceiveErrorWith(kUnnamedReceivedText));
}

TEST_F(Gen3Link, ARecordTooLargeForOneItemIsAnsweredMemoryFull)
{
    ui.ExpectMessage();
    calc.Call().SendHeader(Header("P1", BigEndian(70000, 3))).ExpectStatus(older::kMemoryFull);
    OwnedList list(Receive());
    ExpectCalculatorDone();
    EXPECT_EQ(list.get(), nullptr);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].str(), "Memory Full Error");
}

TEST_F(Gen3Link, AHeaderOfNoClassInTheTransferOfEverythingIsAnAttributionError)
{
    ui.ExpectMessage();
    calc.Call().SendHeader(Header("AL", {})).SendHeader(Header("ZZ", {})).ExpectStatus(older::kInvalid);
    OwnedList list(Receive());
    ExpectCalculatorDone();
    EXPECT_EQ(list.get(), nullptr);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].str(), "Data attribution error");
}

TEST_F(Gen3Link, ColourScreenIsCapturedWithTheColourCodesOutOfTheChecksums)
{
    // The reference screen: header and three planes whose checksums leave the colour code out.
    const Bytes file = ReadBytes(Gen3VectorPath("screen-dc.kes"));
    const auto records = SplitRecords(file, {38, 1025, 1025, 1025});
    calc.Call();
    for (const Bytes& record : records)
        calc.Send(record).Expect(B({older::kOk}));
    std::unique_ptr<CKesmoObject3> screen = Capture();
    ExpectCalculatorDone();
    ASSERT_NE(screen, nullptr);
    CDibFile image(screen->GetScreenDib());
    const CString path = folder.File("screen.bmp");
    ASSERT_EQ(image.Save(path), 1);
    EXPECT_EQ(ReadBytes(path.str()), ReadBytes(Gen3VectorPath("screen-dc.bmp")));
}

}  // namespace gen3_link_test
