/*
 * Runs the image windows inside a nearly complete program: real application object, main frame and
 * templates, with settings, file dialogs and message boxes scripted. A test hands a DIB to the
 * image template, gets a document with its view and frame, and then saves, closes, copies, scrolls
 * or prints it. Answers to dialogs and messages must be queued before the call that asks for them.
 * Pictures are checked pixel by pixel against the formula that made them, and the last test takes
 * its picture from a scripted calculator instead.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/MainFrame.h"
#include "app/MainFrameApp.h"
#include "app/PcLinkApp.h"
#include "app/image/ImageAppHost.h"
#include "app/image/ImageDoc.h"
#include "app/image/ImageFrame.h"
#include "app/image/ImageHost.h"
#include "app/image/ImageView.h"
#include "app/shell/SaveConfirmDlg.h"
#include "common/images/DibFile.h"
#include "common/images/PcxFile.h"
#include "common/images/TiffFile.h"
#include "tests/app/PcLinkAppTestStore.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/OlderSerialCalculator.h"
#include "platform/Paths.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace image_window_test {

namespace {
// A 128 x 64 screen whose dots make a pattern no row or column repeats exactly.
DibLayout ScreenLayout(int width = 128, int height = 64)
{
    DibLayout layout;
    layout.width = width;
    layout.height = height;
    // Called with a row and a byte index within that row, a byte holding eight dots. Row 1, byte 2
    // gives 7 + 26 + 2 = 35; larger sums wrap at 256.
    layout.pixels = [](int row, int index) { return std::uint8_t(row * 7 + index * 13 + (row * index) % 5); };
    return layout;
}

bool ScreenDot(int x, int y)
{
    // The leftmost dot of a byte is its highest bit. Dot 12 of row 0 is in byte 1, whose value is
    // 13 (binary 00001101); it is bit 7 - 4 = 3, which is set. The tests expect a set bit to show
    // white and a clear one black.
    const std::uint8_t byte = ScreenLayout().pixels(y, x / 8);
    return (byte >> (7 - x % 8)) & 1;
}

class FirstInstance : public IInstanceGuard {
public:
    // Answering FIRST lets start-up go on as the only running instance, whatever else runs on the
    // machine. The callback is dropped, so no other instance can pass a file in.
    Result Acquire(const CString&, std::function<void(const CString&)>) override { return FIRST; }
    void Release() override {}
};

// The main frame as the application object creates it.
class TestFrame : public IAppFrame {
public:
    bool CreateMainFrame() override
    {
        // Reaches the application through GetPcLinkApp, so that object has to exist already. The
        // frame is built on m_frameApp, which is why this one is made first.
        m_frameApp = std::make_unique<CPcLinkFrameApp>(*GetPcLinkApp());
        m_frame = std::make_unique<CMainFrame>(*m_frameApp);
        return true;
    }
    void ShowMainFrame() override
    {
        m_frame->resize(800, 600);
        m_frame->show();
    }
    void SendFrameCommand(UINT id) override { m_frame->ExecuteCommand(id); }
    void ActivateMainFrame() override {}
    // Null until CreateMainFrame has run and again after Destroy.
    CMainFrame* Frame() const { return m_frame.get(); }
    void Destroy()
    {
        // The frame goes before the object it was built on, the reverse of CreateMainFrame.
        m_frame.reset();
        m_frameApp.reset();
    }

private:
    std::unique_ptr<CPcLinkFrameApp> m_frameApp;
    std::unique_ptr<CMainFrame> m_frame;
};

// The program around the image windows, put together as main() does: the application object with
// its settings, file dialog and templates, the main frame, and the image windows' host.
class TestProgram {
public:
    // The calculator chosen in the settings: 4 (USB) or an older one on COM1 (2 or 3).
    explicit TestProgram(int modelType = 4)
    {
        // The model type is the first of the comma-separated numbers, so the default gives
        // "4,0,-1,-1". It must be stored before InitInstance.
        settings.values[{"View", "Calculator"}] = std::to_string(modelType) + ",0,-1,-1";
        // The host and the image factories are in place before InitInstance, so start-up already
        // finds them. The outcome is kept in `started` because a constructor cannot use
        // ASSERT_TRUE; the tests check it.
        SetImageHost(&m_host);
        app.SetTemplateFactories(TEMPLATE_IMAGE, ImageDocumentFactory(), ImageViewFactory());
        started = app.InitInstance();
    }
    ~TestProgram()
    {
        // A path still queued means that a test expected a file dialog which never came up.
        EXPECT_TRUE(dialogs.answers.empty()) << "file dialogs left unasked";
        app.ExitInstance();
        // Qt objects released with deleteLater are really deleted here, while the main frame still
        // exists. The frame is destroyed only after that, and the image host is unregistered last.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.Destroy();
        SetImageHost(nullptr);
    }

    QMdiArea* MdiArea() { return frame.Frame()->MdiArea(); }
    CMainFrame& Main() { return *frame.Frame(); }
    // Leaves out the empty slots of the recent list, so a test can compare the result with just
    // the paths it expects.
    std::vector<CString> RecentFiles()
    {
        std::vector<CString> names;
        for (int i = 0; i < app.RecentFiles().GetSize(); ++i)
            if (!app.RecentFiles()[i].IsEmpty())
                names.push_back(app.RecentFiles()[i]);
        return names;
    }

    // The order of these members matters: the application gets pointers to the four objects above
    // it, so they have to be built before it and destroyed after it. The image host takes the
    // application by reference and therefore comes last.
    MemorySettingsStore settings;
    FirstInstance instance;
    TestFrame frame;
    RecordingDialogs dialogs;
    CPcLinkApp app{CPcLinkApp::Services{&settings, &instance, &frame, &dialogs}};
    bool started = false;

private:
    CImageAppHost m_host{app, MainFrameImageLinks()};
};

class ImageWindow : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a program that
    // did not start.
    void SetUp() override { ASSERT_TRUE(host.started); }

    // What Screen Capture does with a captured screen: hands its DIB to the template for a new window.
    CImageDoc* Capture(const DibLayout& layout = ScreenLayout())
    {
        PendingHandOver handOver;
        // release() gives up this function's ownership of the block, which travels on in the
        // hand-over.
        handOver.data = MakeTestDib(layout).release();
        // The hand-over has to be pending before the open: a null path names no file, so the
        // template takes the waiting data instead. Events are then processed so that the window is
        // laid out and shown before a test measures it.
        images->SetPending(std::move(handOver));
        auto* document = static_cast<CImageDoc*>(images->OpenDocumentFile(nullptr));
        QCoreApplication::processEvents();
        return document;
    }
    static CImageView* ViewOf(CDocument* document)
    {
        // Null for a null document, for one without views and for a first view of another type, so
        // callers can check one pointer.
        return document && !document->Views().empty() ? dynamic_cast<CImageView*>(document->Views().front()) : nullptr;
    }
    static CImageFrame* FrameOf(CDocument* document)
    {
        CImageView* view = ViewOf(document);
        return view ? dynamic_cast<CImageFrame*>(view->FrameWidget()) : nullptr;
    }

    // Declared first because widgets need a running Qt application: it is built before the program
    // and destroyed after it. The scratch folder likewise outlives the program that writes into
    // it.
    QtTestApplication application;
    ScratchFolder folder;
    TestProgram host;
    CPcMultiDocTemplate* images = host.app.m_pImageTemplate;
};

TEST_F(ImageWindow, CapturedScreenOpensSizedToThePicture)
{
    // A maximised window of the workspace is restored before the image window comes up.
    auto* other = host.MdiArea()->addSubWindow(new QWidget);
    other->showMaximized();
    QCoreApplication::processEvents();

    CImageDoc* document = Capture();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), "Image1");
    EXPECT_TRUE(document->IsModified());
    // Not saved yet: the caption marks it modified.
    EXPECT_EQ(FrameOf(document)->windowTitle(), "Image1*");
    EXPECT_FALSE(other->isMaximized());

    CImageView* view = ViewOf(document);
    CImageFrame* frame = FrameOf(document);
    ASSERT_TRUE(view && frame);
    EXPECT_EQ(view->Canvas()->size(), QSize(140, 76));
    // The viewport equals the canvas, 128 + 12 by 64 + 12 pixels.
    EXPECT_EQ(view->viewport()->size(), QSize(140, 76));  // all of it shows, without scroll bars
    EXPECT_TRUE(frame->isVisible());
    EXPECT_LE(frame->width(), frame->maximumWidth());
    EXPECT_LE(frame->height(), frame->maximumHeight());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The picture 6 pixels in, a white surround 2 pixels out with a black border, and the
    // workspace's background around it.
    const QImage shown = view->Canvas()->grab().toImage();
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QRgb background = host.MdiArea()->background().color().rgb();
    // If the workspace were white too, the checks below could not tell the surround from what lies
    // outside it.
    EXPECT_NE(background, white);
    for (QPoint p : {QPoint(3, 3), QPoint(136, 40), QPoint(70, 72), QPoint(139, 75)})
        EXPECT_EQ(shown.pixel(p), background) << p.x() << "," << p.y();
    // The border is the outermost pixel ring of the surround, which covers x from 4 to 135 and y
    // from 4 to 71; 136 and 72 already belong to the background.
    for (QPoint p : {QPoint(4, 4), QPoint(135, 40), QPoint(70, 71)})
        EXPECT_EQ(shown.pixel(p), black) << p.x() << "," << p.y();
    // Just one white ring lies between the border and the picture, which covers x from 6 to 133
    // and y from 6 to 69.
    for (QPoint p : {QPoint(5, 5), QPoint(134, 40), QPoint(70, 70)})
        EXPECT_EQ(shown.pixel(p), white) << p.x() << "," << p.y();
    // Counting the wrong dots gives one failure with a number instead of up to 8192 separate ones.
    int wrongDots = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            wrongDots += shown.pixel(6 + x, 6 + y) != (ScreenDot(x, y) ? white : black);
    EXPECT_EQ(wrongDots, 0);

    // Neither the frame's limit nor a maximise lets it grow beyond the picture.
    frame->resize(600, 500);
    EXPECT_EQ(view->viewport()->size(), QSize(140, 76));
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(view->viewport()->size(), QSize(140, 76));
}

// Runs four extensions through Save As. A format with a writer must give the same bytes as that
// writer used directly; one without must be refused, leaving the document modified, without a path
// and with no file on disk.
TEST_F(ImageWindow, SavesByExtension)
{
    struct Case {
        const char* name;
        std::function<bool(HGLOBALBLOCK, const char*)> reference; // A2's writer, or null: refused
        bool recent;
    };
    // Wraps a function that makes a file object from a DIB into one that also saves it and reports
    // success, which Save signals with 1. The DIB is moved in, so a call uses it up.
    const auto writer = [](auto make) {
        return [make](HGLOBALBLOCK dib, const char* path) { return make(std::move(dib))->Save(path) == 1; };
    };
    const Case cases[] = {
        {"shot.bmp", writer([](HGLOBALBLOCK d) { return std::make_unique<CDibFile>(std::move(d)); }), true},
        {"shot.pcx", writer([](HGLOBALBLOCK d) { return std::make_unique<CPcxFile>(std::move(d)); }), false},
        {"shot.tif", writer([](HGLOBALBLOCK d) { return std::make_unique<CTiffFile>(std::move(d)); }), false},
        {"shot.jpg", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the numbering of untitled documents, so that each capture is called Image1
        // again and the proposed name stays "Image1.bmp" in every round.
        images->SetUntitledCount(0);
        CImageDoc* document = Capture();
        ASSERT_NE(document, nullptr);
        // A copy of the bytes, not a pointer, since the check after the save has to notice a
        // writer that altered the bitmap in place.
        const std::string dibBefore(reinterpret_cast<const char*>(document->GetDibHandle()->data()),
                                    document->GetDibHandle()->size());
        const CString path = folder.File(c.name);
        host.dialogs.answers.push_back(path);
        // The refusal brings up a message box during OnFileSaveAs, so its answer is queued
        // beforehand.
        if (!c.reference)
            TestUi().ExpectMessage(IDOK);
        const bool saved = document->OnFileSaveAs();

        // The dialog proposes "Image1.bmp" in the data folder, with the image types.
        ASSERT_FALSE(host.dialogs.requests.empty());
        // Requests pile up over the rounds; the last one belongs to this save.
        const PromptFileRequest& asked = host.dialogs.requests.back();
        EXPECT_FALSE(asked.bOpen);
        EXPECT_EQ(asked.fileName, "Image1.bmp");
        EXPECT_EQ(asked.initialFolder, GetDataFolder());
        EXPECT_EQ(asked.defaultExtension, "bmp");
        EXPECT_EQ(asked.filter, "Bitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||");
        if (c.reference) {
            EXPECT_TRUE(saved);
            EXPECT_FALSE(document->IsModified());
            EXPECT_EQ(document->GetPathName(), path);
            EXPECT_EQ(FrameOf(document)->windowTitle().toStdString(), c.name);
            const CString expected = folder.File("expected");
            // Writes from a freshly made DIB, so the reference does not depend on the document
            // under test.
            ASSERT_TRUE(c.reference(MakeTestDib(ScreenLayout()), expected));
            EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(expected));
            ::unlink(expected);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(document->IsModified());
            EXPECT_TRUE(document->GetPathName().IsEmpty());
            EXPECT_NE(::access(path, F_OK), 0);
            ASSERT_FALSE(TestUi().MessageTexts().empty());
            EXPECT_EQ(TestUi().MessageTexts().back(), path + " includes invalid extension");
        }
        // The bitmap held is the one captured.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(document->GetDibHandle()->data()),
                              document->GetDibHandle()->size()),
                  dibBefore);
        const std::vector<CString> recent = host.RecentFiles();
        // Only the BMP save enters the recent list. After the PCX save the front entry is still
        // shot.bmp, which differs from `path`, so the left side is false as expected.
        EXPECT_EQ(!recent.empty() && recent.front() == path, c.recent);
        TestUi().VerifyAndClear();
        // Closes directly, with no save question queued: in the .jpg round the document is still
        // modified at this point.
        document->OnCloseDocument();
    }
    EXPECT_EQ(host.RecentFiles(), std::vector<CString>{folder.File("shot.bmp")});
}

TEST_F(ImageWindow, SavedBmpReopensUnchangedAndOtherFilesOpenNothing)
{
    CImageDoc* captured = Capture();
    ASSERT_NE(captured, nullptr);
    host.dialogs.answers.push_back(folder.File("a.bmp"));
    ASSERT_TRUE(captured->OnFileSaveAs());
    // Saving a second time moves the captured document to the path a.pcx, so a.bmp belongs to no
    // open document when it is opened below.
    host.dialogs.answers.push_back(folder.File("a.pcx"));
    ASSERT_TRUE(captured->OnFileSaveAs());

    auto* opened = static_cast<CImageDoc*>(images->OpenDocumentFile(folder.File("a.bmp")));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->GetImageSize(), CSize(128, 64));
    EXPECT_EQ(opened->GetTitle(), "a.bmp");
    // PCX and TIFF files are written, never read: opening one opens nothing, and says so.
    host.dialogs.answers.push_back(folder.File("a.tif"));
    ASSERT_TRUE(captured->OnFileSaveAs());
    for (const char* name : {"a.pcx", "a.tif"}) {
        SCOPED_TRACE(name);
        const std::size_t before = images->Documents().size();
        // The message of the first round is still in the list during the second, so the check is
        // for one more than before.
        const std::size_t shown = TestUi().MessageTexts().size();
        TestUi().ExpectMessage();
        // For a.tif this is the path the captured document itself now has, and the result must
        // still be null.
        EXPECT_EQ(images->OpenDocumentFile(folder.File(name)), nullptr);
        EXPECT_EQ(images->Documents().size(), before);
        ASSERT_EQ(TestUi().MessageTexts().size(), shown + 1);
        // Character 2 is the first letter of the extension: 't' in a.tif, 'p' in a.pcx.
        const std::string kind = name[2] == 't' ? "TIFF" : "PCX";
        EXPECT_EQ(TestUi().MessageTexts().back().str(),
                  "'" + std::string(name) + "'\n" + kind +
                      " pictures are written by this program, not read: only bitmaps (.bmp, .dib) open here.");
    }
    TestUi().VerifyAndClear();
}

// Run-length and bit-field bitmaps, written here by a small encoder of their own, open showing
// their pixels in their own colours (a palette of 200 greys, black at entry 0).
namespace coded {
using Pixels = std::function<int(int x, int y)>; // colour index (or 16-bit value) at x, y from the top

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    // Lowest byte first: 2835 is 0x0B13 and in four bytes becomes 13 0B 00 00. Bits above the
    // requested bytes are dropped.
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// A BMP file: file header, 40-byte header, colour table or masks, then `bits`.
std::vector<std::uint8_t> Bmp(int width, int height, int bitCount, std::uint32_t compression,
                              const std::vector<std::uint32_t>& table, const std::vector<std::uint8_t>& bits)
{
    // Where the pixels start: the two headers take 54 bytes and a table entry four more. A palette
    // of 200 gives 854, three colour masks give 66.
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(table.size());
    std::vector<std::uint8_t> out{'B', 'M'};
    PutLE(out, offset + std::uint32_t(bits.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    // The positive height means that rows are stored bottom first, which the callers' `bits` must
    // follow.
    for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height)})
        PutLE(out, v, 4);
    PutLE(out, 1, 2);
    PutLE(out, std::uint32_t(bitCount), 2);
    // Compression, size of the pixel data, two resolutions in pixels per metre, then the colour
    // counts. With compression 3 the table holds masks, not colours, so the number of colours used
    // is 0.
    for (std::uint32_t v : {compression, std::uint32_t(bits.size()), 2835u, 2835u,
                            compression == 3 ? 0u : std::uint32_t(table.size()), 0u})
        PutLE(out, v, 4);
    for (std::uint32_t v : table)
        PutLE(out, v, 4);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// Rows bottom first: runs of two or more equal pixels as (count, value), other stretches of three
// or more as absolute pieces padded to 16 bits, single pixels as runs of one; each row ended, the
// last by the end of the bitmap. `four`: two pixels a byte.
std::vector<std::uint8_t> EncodeRle(int width, int height, bool four, const Pixels& pixel)
{
    // Colours must fit the format: 0 to 15 with `four`, otherwise 0 to 255.
    std::vector<std::uint8_t> out;
    for (int y = height - 1; y >= 0; --y) {
        int x = 0;
        while (x < width) {
            int run = 1;
            // The count is a single byte, so a run stops at 255 and a longer one goes on as a new
            // run.
            while (x + run < width && run < 255 && pixel(x + run, y) == pixel(x, y))
                ++run;
            if (run >= 2) {
                out.push_back(std::uint8_t(run));
                // Times 17 puts the same colour in both halves of the byte: 5 becomes 0x55.
                out.push_back(std::uint8_t(four ? pixel(x, y) * 17 : pixel(x, y)));
                x += run;
                continue;
            }
            int literal = 1;
            // The stretch ends before a pixel that equals its right neighbour, leaving that pair
            // to start a run. In 1 2 3 3 it stops after two pixels, and the 3s follow as a run.
            while (x + literal < width && literal < 255
                   && !(x + literal + 1 < width && pixel(x + literal, y) == pixel(x + literal + 1, y)))
                ++literal;
            // After a zero byte the values 0, 1 and 2 are escape codes, so an absolute piece needs
            // at least three pixels; one or two are written as runs of one.
            if (literal < 3) {
                for (int i = 0; i < literal; ++i) {
                    out.push_back(1);
                    out.push_back(std::uint8_t(four ? pixel(x + i, y) << 4 : pixel(x + i, y)));
                }
            } else {
                out.push_back(0);
                out.push_back(std::uint8_t(literal));
                std::vector<std::uint8_t> piece;
                for (int i = 0; i < literal; ++i) {
                    // With `four`, an even pixel opens a new byte in its high half and the odd one
                    // after it fills the low half.
                    if (!four)
                        piece.push_back(std::uint8_t(pixel(x + i, y)));
                    else if (i % 2 == 0)
                        piece.push_back(std::uint8_t(pixel(x + i, y) << 4));
                    else
                        piece.back() = std::uint8_t(piece.back() | pixel(x + i, y));
                }
                // Five 4-bit pixels take three bytes, so a zero is added to reach a 16-bit
                // boundary; the decoder skips it.
                if (piece.size() % 2 != 0)
                    piece.push_back(0);
                out.insert(out.end(), piece.begin(), piece.end());
            }
            x += literal;
        }
        out.push_back(0);
        // The pair 0, 0 ends a row; 0, 1 ends the bitmap and is written after the top row, the
        // last one encoded.
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

std::vector<std::uint32_t> Greys(int count)
{
    std::vector<std::uint32_t> table;
    for (int i = 0; i < count; ++i) {
        // Spreads the greys evenly from 0 to 255, so 16 of them are 17 apart. The count must be at
        // least 2, or this divides by zero.
        const std::uint32_t grey = std::uint32_t(i * 255 / (count - 1));
        table.push_back(grey << 16 | grey << 8 | grey);
    }
    return table;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Table entries have a zero top byte; setting it to 0xFF makes the colour opaque, as the pixels
// read back from a grabbed image are.
QRgb Grey(const std::vector<std::uint32_t>& table, int index) { return QRgb(0xFF000000u | table[std::size_t(index)]); }
} // namespace coded

// A bitmap that does not open says so in the one form of every file: its name, then what is wrong.
TEST_F(ImageWindow, ABitmapThatDoesNotOpenIsNamedWithWhatIsWrong)
{
    // The sizes are chosen to hit one refusal apiece: 9000 * 9000 is 81000000 dots, over the limit
    // of 67108864; runs.bmp pairs 4 bits per pixel with compression 1, the 8-bit kind; short.bmp
    // needs 8 * 8 = 64 bytes and brings 4.
    const struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"picture.bmp", "\x89PNG\r\n", "'picture.bmp'\nThis is not a bitmap file: it does not begin with \"BM\"."},
        {"cut.bmp", "BM\x40\x00\x00\x00\x00\x00", "'cut.bmp'\nThe file could not be read as a bitmap."},
        // Pictures that are refused once read say why.
        {"huge.bmp", coded::Text(coded::Bmp(9000, 9000, 8, 1, coded::Greys(2), {0, 1})),
         "'huge.bmp'\nThe picture is 9000 by 9000 dots: a run-length compressed picture is read up to 67108864 dots."},
        {"runs.bmp", coded::Text(coded::Bmp(8, 8, 4, 1, coded::Greys(16), {0, 1})),
         "'runs.bmp'\nThe picture has 4 bits per pixel, compressed in 8-bit runs."},
        {"short.bmp", coded::Text(coded::Bmp(8, 8, 8, 0, coded::Greys(16), {0, 0, 0, 0})),
         "'short.bmp'\nThe file ends before the picture's pixels do: they take 64 bytes, and 4 are there."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes.data(), c.bytes.size()));
        TestUi().ExpectMessage();
        const std::size_t before = images->Documents().size();
        EXPECT_EQ(images->OpenDocumentFile(path), nullptr);
        // A failed open must not leave a half-made document behind in the template.
        EXPECT_EQ(images->Documents().size(), before);
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_EQ(TestUi().MessageTexts().back().str(), c.message);
    }
}

TEST_F(ImageWindow, ClosingAsksToSaveTheCapturedScreen)
{
    CImageDoc* document = Capture();
    ASSERT_NE(document, nullptr);
    CImageFrame* frame = FrameOf(document);
    ASSERT_NE(frame, nullptr);

    // Cancel keeps the window; Yes with a refused extension fails the save and keeps it too.
    TestUi().ExpectMessage(IDCANCEL);
    EXPECT_FALSE(frame->close());
    // Three answers for one close, in the order they are asked for: Yes to saving, the path from
    // the file dialog, OK to the message about the extension.
    TestUi().ExpectMessage(IDYES);
    host.dialogs.answers.push_back(folder.File("shot.jpg"));
    TestUi().ExpectMessage(IDOK);
    EXPECT_FALSE(frame->close());
    // Two save questions and one extension message.
    ASSERT_EQ(TestUi().MessageTexts().size(), 3u);
    EXPECT_EQ(TestUi().MessageTexts()[0], "Save changes to Image1?");
    EXPECT_EQ(images->Documents().size(), 1u);

    // Yes with a BMP saves, then the window goes.
    TestUi().ExpectMessage(IDYES);
    host.dialogs.answers.push_back(folder.File("shot.bmp"));
    EXPECT_TRUE(frame->close());
    // The frame is deleted through a deferred event, so that is delivered before the document list
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(images->Documents().empty());
    EXPECT_EQ(::access(folder.File("shot.bmp"), F_OK), 0);
}

TEST_F(ImageWindow, SeveralClosingFollowTheSaveMode)
{
    CImageDoc* first = Capture();
    CImageDoc* second = Capture();
    CImageDoc* third = Capture();
    ASSERT_TRUE(first && second && third);

    // The five-button prompt: "All &Save" saves this one and every further one without asking.
    host.app.m_nSaveMode = SAVEMODE_PROMPT;
    QString prompted;
    // SaveModified blocks in the modal prompt, so the click is scheduled beforehand and runs from
    // the prompt's own event loop. Should the dialog not be there, `prompted` stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* prompt = dynamic_cast<CSaveConfirmDlg*>(QApplication::activeModalWidget())) {
            prompted = prompt->MessageLabel()->text();
            prompt->Button(SAVECONFIRM_ALL_SAVE)->click();
        }
    });
    host.dialogs.answers = {folder.File("one.bmp"), folder.File("two.bmp")};
    EXPECT_TRUE(first->SaveModified());
    EXPECT_EQ(prompted, "Save changes to Image1?");
    EXPECT_EQ(host.app.m_nSaveMode, SAVEMODE_SAVE_ALL);
    // No timer is waiting this time: the mode set by the button has to do without a prompt, and
    // only the second queued path is used.
    EXPECT_TRUE(second->SaveModified());
    EXPECT_EQ(::access(folder.File("one.bmp"), F_OK), 0);
    EXPECT_EQ(::access(folder.File("two.bmp"), F_OK), 0);

    // Close all: nothing asked, nothing saved.
    host.app.m_nSaveMode = SAVEMODE_CLOSE_ALL;
    // True means that the close may go ahead, although the document remains modified.
    EXPECT_TRUE(third->SaveModified());
    EXPECT_TRUE(third->IsModified());
    EXPECT_EQ(host.dialogs.requests.size(), 2u);
    // Back to asking, because Close All below has to bring up its prompt.
    host.app.m_nSaveMode = SAVEMODE_ASK;

    // The main frame's Close All: "All Cl&ose" at the first image closes every image unsaved.
    int prompts = 0;
    // Repeats instead of firing once, so that an unexpected second prompt would be answered and
    // counted rather than block the test.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* prompt = dynamic_cast<CSaveConfirmDlg*>(QApplication::activeModalWidget())) {
            ++prompts;
            prompt->Button(SAVECONFIRM_ALL_CLOSE)->click();
        }
    });
    answerer.start(0);
    EXPECT_TRUE(host.Main().ExecuteCommand(ID_WINDOW_CLOSE_ALL));
    answerer.stop();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(images->Documents().empty());
    EXPECT_EQ(host.dialogs.requests.size(), 2u);
    // The choice "All Close" holds for that one command; afterwards the mode is to ask again.
    EXPECT_EQ(host.app.m_nSaveMode, SAVEMODE_ASK);
}

TEST_F(ImageWindow, CopyPutsThePictureOnTheClipboard)
{
    CImageDoc* document = Capture();
    ASSERT_NE(document, nullptr);
    // Emptied first, so an image left from earlier cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    // The command goes through the main frame to the active view, so the captured window has to be
    // that one.
    ASSERT_EQ(host.Main().ActiveView(), ViewOf(document));
    ASSERT_TRUE(host.Main().ExecuteCommand(57634));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(128, 64));
    int differing = 0;
    // Comparing as QColor leaves out the alpha channel, since QColor built from a QRgb is opaque.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            differing += QColor(copied.pixel(x, y)) != (ScreenDot(x, y) ? QColor(Qt::white) : QColor(Qt::black));
    EXPECT_EQ(differing, 0);
}

TEST_F(ImageWindow, EndShowsTheBottomRightCorner)
{
    // Makes the workspace smaller than the picture, whose canvas is 640 + 12 by 800 + 12 pixels,
    // so that there is something to scroll.
    host.Main().resize(400, 300);
    QCoreApplication::processEvents();
    CImageDoc* document = Capture(ScreenLayout(640, 800));
    ASSERT_NE(document, nullptr);
    CImageView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);
    ASSERT_LT(view->viewport()->width(), 652);
    ASSERT_LT(view->viewport()->height(), 812);

    // Maps a canvas point into the viewport, so the answer follows the scroll position. The last
    // canvas pixel is (651, 811).
    const auto cornerShows = [&](QPoint corner) {
        return view->viewport()->rect().contains(view->Canvas()->mapTo(view->viewport(), corner));
    };
    EXPECT_FALSE(cornerShows(QPoint(651, 811)));
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_TRUE(cornerShows(QPoint(651, 811)));
    EXPECT_FALSE(cornerShows(QPoint(0, 0)));
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_TRUE(cornerShows(QPoint(0, 0)));
    QTest::keyClick(view, Qt::Key_PageDown);
    // Home has put both bars at 0, so one key press must leave exactly one step, here and for the
    // Right key below.
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->pageStep());
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->singleStep());
}

TEST_F(ImageWindow, ChosenRatioIsCheckedInTheNextWindow)
{
    // The main frame routes the image menu's commands to the active image window.
    const auto checkedRatio = [this] {
        // Stays 0 if none of the three is checked, which matches no command and so fails the
        // comparisons.
        unsigned checkedCommand = 0;
        for (unsigned command : {51008u, 51009u, 51010u}) {
            const CCmdUI state = host.Main().CommandState(command);
            EXPECT_TRUE(state.enabled);
            if (state.checked)
                checkedCommand = command;
        }
        return checkedCommand;
    };
    CImageDoc* first = Capture();
    ASSERT_NE(first, nullptr);
    host.Main().UpdateCommands();
    EXPECT_EQ(host.Main().ShownMenuId(), 131);
    EXPECT_EQ(checkedRatio(), 51010u);  // 1 / 1 at first
    ASSERT_TRUE(host.Main().ExecuteCommand(51009));
    EXPECT_EQ(checkedRatio(), 51009u);
    EXPECT_TRUE(host.Main().Action(51009)->isChecked());
    // The ratio is kept in the application's settings as numerator and denominator, not only in
    // the view; this is how the window opened next starts with it.
    EXPECT_EQ(host.app.m_settings.nImage[0], 1);
    EXPECT_EQ(host.app.m_settings.nImage[1], 2);

    CImageDoc* second = Capture();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(host.Main().ActiveView(), ViewOf(second));
    EXPECT_EQ(checkedRatio(), 51009u);
    EXPECT_EQ(ViewOf(second)->RatioNumerator(), 1);
    EXPECT_EQ(ViewOf(second)->RatioDenominator(), 2);
}

TEST_F(ImageWindow, PrintsAtTheChosenRatioFramed)
{
    CImageDoc* document = Capture();
    ASSERT_NE(document, nullptr);
    CImageView* view = ViewOf(document);
    ASSERT_TRUE(view->OnCommand(51009));  // "&400%": half the page width

    // A page 2560 pixels wide at 300 by 300 pixels per inch: the target is 1280 x 640, 10 device
    // pixels a dot, so the picture fills (60, 60) to (1220, 580) inside a margin of 6 dots.
    QImage page(2560, 1400, QImage::Format_RGB32);
    // Green occurs neither in the picture nor in its frame, so a green pixel is one that was not
    // painted.
    page.fill(Qt::green);
    {
        // The inner block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        view->PaintPrinted(painter, 2560, 300, 300);
    }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), green = qRgb(0, 255, 0);
    int wrongDots = 0;
    // Samples the middle of a dot, away from rounding at its edges. The 128 dots share 1160
    // pixels, about 9 apiece: dot 5 is read at 60 + 11 * 1160 / 256 = 109. Steps of 3 and 5 take
    // 22 * 26 = 572 dots.
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 128; x += 5)
            wrongDots += page.pixel(60 + (2 * x + 1) * 1160 / 256, 60 + (2 * y + 1) * 520 / 128) !=
                         (ScreenDot(x, y) ? white : black);
    EXPECT_EQ(wrongDots, 0);
    // The frame 2 dots out, a pen one dot wide; nothing beyond it.
    EXPECT_EQ(page.pixel(40, 300), black);
    // The frame runs at 4 * 10 = 40 from the edges of the 1280 by 640 target, so at 1240 on the
    // right and 600 at the bottom. Its pen is 10 pixels wide, which leaves 30, 1260 and 620 clear
    // of it.
    EXPECT_EQ(page.pixel(1240, 300), black);
    EXPECT_EQ(page.pixel(600, 40), black);
    EXPECT_EQ(page.pixel(600, 600), black);
    EXPECT_EQ(page.pixel(30, 300), green);
    EXPECT_EQ(page.pixel(1260, 300), green);
    EXPECT_EQ(page.pixel(600, 620), green);
    EXPECT_EQ(page.pixel(2000, 300), green);

    // On a printer: one page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(folder.File("printed.pdf").GetString()));
    view->PrintOn(printer);
    const std::string pdf = ReadWholeFile(folder.File("printed.pdf"));
    int pages = 0;
    // The line feed is part of the search text so that the page tree, "/Type /Pages", is not
    // counted as a page.
    for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 1);
}

TEST_F(ImageWindow, RunLengthAndBitFieldBitmapsShowTheirPixelsInTheirOwnColours)
{
    using namespace coded;
    const std::vector<std::uint32_t> greys = Greys(200), sixteen = Greys(16);
    // A gradient down the rows, with a few columns at the left that change at every dot.
    const Pixels gradient = [](int x, int y) { return x < 7 ? (x * 29 + y * 3) % 200 : y * 199 / 63; };
    const Pixels stripes = [](int x, int y) { return x < 5 ? (x * 3 + y) % 16 : (x / 4 + y) % 16; };
    // Five bits of red, six of green and five of blue, as in the masks 0xF800, 0x07E0 and 0x001F
    // passed to Bmp below.
    const Pixels rgb565 = [](int x, int y) { return (x % 32) << 11 | (y % 64) << 5 | ((x + y) % 32); };
    const struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> bytes;
        std::function<QRgb(int x, int y)> colour;
    } cases[] = {
        {"rle8.bmp", 96, 64, Bmp(96, 64, 8, 1, greys, EncodeRle(96, 64, false, gradient)),
         [&](int x, int y) { return Grey(greys, gradient(x, y)); }},
        {"rle4.bmp", 37, 21, Bmp(37, 21, 4, 2, sixteen, EncodeRle(37, 21, true, stripes)),
         [&](int x, int y) { return Grey(sixteen, stripes(x, y)); }},
        {"fields565.bmp", 40, 64,
         [&] {
             // Uncompressed rows must be a multiple of four bytes; 40 pixels of two bytes make 80,
             // so no padding is written.
             std::vector<std::uint8_t> bits;
             for (int y = 63; y >= 0; --y)
                 for (int x = 0; x < 40; ++x)
                     PutLE(bits, std::uint32_t(rgb565(x, y)), 2);
             return Bmp(40, 64, 16, 3, {0xF800, 0x07E0, 0x001F}, bits);
         }(),
         [&](int x, int y) {
             const int v = rgb565(x, y);
             // Stretches a channel to 0 to 255 with integer division: a red of 16 becomes 16 * 255
             // / 31 = 131, and the full 31 becomes 255.
             return qRgb((v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes.data(), c.bytes.size()));
        auto* document = static_cast<CImageDoc*>(images->OpenDocumentFile(path));
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->GetImageSize(), CSize(c.width, c.height));
        QCoreApplication::processEvents();
        const QImage shown = ViewOf(document)->Canvas()->grab().toImage();
        int wrongDots = 0;
        // The canvas shows the picture 6 pixels in from its left and top, hence the offset on both
        // coordinates.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrongDots += shown.pixel(6 + x, 6 + y) != c.colour(x, y);
        EXPECT_EQ(wrongDots, 0);
        document->OnCloseDocument();
    }
}

TEST_F(ImageWindow, AHandOverThatIsNoPictureOpensNothing)
{
    // A DIB whose header claims more than the block holds.
    HGLOBALBLOCK broken = MakeTestDib(ScreenLayout());
    // The header still describes 64 rows of 16 bytes, 1024 in all, but just 100 bytes of the block
    // are kept.
    broken = CByteBlock::FromBytes(broken->data(), 100);
    PendingHandOver handOver;
    handOver.data = broken.release();
    images->SetPending(std::move(handOver));
    EXPECT_EQ(images->OpenDocumentFile(nullptr), nullptr);
    EXPECT_TRUE(images->Documents().empty());
    // Nothing handed over at all.
    EXPECT_EQ(images->OpenDocumentFile(nullptr), nullptr);
}
} // namespace

namespace {
// Screen Capture of the started program against a scripted older calculator on COM1, in virtual time.
class ImageCapture : public ::testing::Test, protected OlderSerialCalculator {
protected:
    // The program is a local of the test, so it is gone before this Qt application is destroyed.
    QtTestApplication application;
    ScratchFolder folder;
};

TEST_F(ImageCapture, ScreenOpensAnImageWindowSizedToIt)
{
    // Model type 2 selects an older calculator on COM1, the one scripted through `calc`.
    TestProgram program(2);
    ASSERT_TRUE(program.started);
    // A monochrome screen of 128 x 64 dots whose first byte is 0x81.
    Bytes header = B("DD") + B({64, 128, 0, 'R', 0, 'F'});
    // Fills the header up to 38 bytes with 0xFF after the fields set above, which carry 64 rows
    // and 128 columns.
    header.resize(38, 0xFF);
    Bytes screen(64 * 16, 0);
    // Binary 10000001 sets the first and the last dot of the top left byte; all other dots stay
    // clear.
    screen[0] = 0x81;
    // The transfer is scripted before the command starts, as the capture runs inside
    // ExecuteCommand. The next check then confirms that the script was played to its end.
    calc.Call().SendItem(older::Item{header, {screen}});
    ASSERT_TRUE(program.Main().ExecuteCommand(ID_LINK_SCREEN_CAPTURE));
    ExpectCalculatorDone();
    EXPECT_TRUE(ui.MessageTexts().empty());

    CPcMultiDocTemplate* images = program.app.m_pImageTemplate;
    ASSERT_EQ(images->Documents().size(), 1u);
    auto* document = static_cast<CImageDoc*>(images->Documents().front());
    EXPECT_EQ(document->GetTitle(), "Image1");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetImageSize(), CSize(128, 64));
    auto* view = dynamic_cast<CImageView*>(document->Views().front());
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->viewport()->size(), QSize(140, 76));
    QWidget* frame = view->FrameWidget();
    EXPECT_LE(frame->width(), frame->maximumWidth());
    EXPECT_LE(frame->height(), frame->maximumHeight());
    EXPECT_EQ(program.Main().ActiveView(), view);

    // Copy: the first byte's dots 0 and 7 differ from dot 1.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(program.Main().ExecuteCommand(ID_EDIT_COPY));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(128, 64));
    // Compares dots with one another, not with fixed colours, so it holds whichever of the two
    // colours a set dot gets. Dot 8 is the first of the next byte, which is zero.
    EXPECT_NE(copied.pixel(0, 0), copied.pixel(1, 0));
    EXPECT_EQ(copied.pixel(0, 0), copied.pixel(7, 0));
    EXPECT_EQ(copied.pixel(1, 0), copied.pixel(8, 0));
}
} // namespace

}  // namespace image_window_test
