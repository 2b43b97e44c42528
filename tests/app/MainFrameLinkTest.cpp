// Receive and Screen Capture of the main frame against a scripted older calculator on COM1 (a
// pseudo-terminal), in virtual time.
#include <gtest/gtest.h>

#include <functional>

#include "app/MainFrame.h"
#include "data/KesmoObject.h"
#include "platform/ByteBlock.h"
#include "tests/app/MainFrameTestApp.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/OlderSerialCalculator.h"

namespace main_frame_link_test {

namespace {
class FrameLinkTest : public ::testing::Test, protected OlderSerialCalculator {
protected:
    // The class names of a list's objects, in order.
    static std::string Shape(CObList* list)
    {
        std::string shape;
        for (POSITION p = list ? list->GetHeadPosition() : nullptr; p;) {
            CObject* object = list->GetNext(p);
            shape += (shape.empty() ? "" : " ") + std::string(object->GetRuntimeClass()->m_lpszClassName);
        }
        return shape;
    }

    QtTestApplication application;
};

TEST_F(FrameLinkTest, ReceiveHandsTheCatalogAListOfTheCalculatorsGeneration)
{
    const Bytes model = gen5data::CalculatorModelHeader(B("038400"), 'N');
    struct Case {
        const char* what;
        int modelType;
        std::function<void()> script;
        short generation;     // of the new catalog; 0: no catalog
        const char* shape;
        const char* message;  // the one message shown, or null
    } cases[] = {
        {"generation 4", 2,
         [&] {
             calc.Call().SendItem(gen4data::ReferenceMatrix()).SendItem(gen4data::ReferenceProgram())
                 .SendEnd(older::EndRecord4());
         },
         4, "CKes4Matrix CKes4ProgramFile", nullptr},
        {"generation 5", 3,
         [&] {
             calc.Call().Send(older::Record(model)).Expect(older::Record(model)).Status(older::kOk)
                 .ExpectStatus(older::kOk).SendItem(gen5data::List(B("LIST 1"), {gen5data::Cell("15")}))
                 .SendEnd(gen5data::EndRecord());
         },
         5, "CKes5List", nullptr},
        {"nothing but the end", 2,
         [&] { calc.Call().SendEnd(older::EndRecord4()).ExpectStatus(older::kOk); }, 0, nullptr,
         "No select data"},
        {"a failure is the library's to report", 2,
         [&] { calc.Call().Send(B(":ZZZZ")).ExpectStatus(older::kInvalid); }, 0, nullptr,
         "Data attribution error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTestApp app(c.modelType);
        CMainFrame frame(app);
        c.script();
        const size_t shown = ui.MessageTexts().size();
        if (c.message)
            ui.ExpectMessage();
        ASSERT_TRUE(frame.ExecuteCommand(ID_LINK_RECEIVE));
        ExpectCalculatorDone();
        const std::vector<CString> texts = ui.MessageTexts();
        ASSERT_EQ(texts.size() - shown, c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(texts.back(), c.message);
        }
        ASSERT_EQ(app.Count(TEMPLATE_CATALOG), c.generation ? 1 : 0);
        if (c.generation) {
            auto* catalog = static_cast<RecordingDoc*>(app.Template(TEMPLATE_CATALOG)->Documents()[0]);
            EXPECT_EQ(catalog->generation, c.generation);
            EXPECT_EQ(Shape(catalog->list), c.shape);
        }
    }
}

TEST_F(FrameLinkTest, AListNoCatalogTakesIsFreed)
{
    // A catalog that refuses to open leaves the received list to the frame, which frees it (the
    // leak checker of the test run sees it otherwise).
    FrameTestApp app(2);
    CMainFrame frame(app);
    app.refuseNew = true;
    calc.Call().SendItem(gen4data::ReferenceMatrix()).SendEnd(older::EndRecord4());
    frame.ExecuteCommand(ID_LINK_RECEIVE);
    ExpectCalculatorDone();
    EXPECT_EQ(app.Count(TEMPLATE_CATALOG), 0);
}

TEST_F(FrameLinkTest, ScreenCaptureHandsTheScreensBitmapToTheImageWindow)
{
    FrameTestApp app(2);
    CMainFrame frame(app);
    // A monochrome screen of 128 x 64 dots whose first byte is 0x81.
    Bytes header = B("DD") + B({64, 128, 0, 'R', 0, 'F'});
    header.resize(38, 0xFF);
    Bytes screen(64 * 16, 0);
    screen[0] = 0x81;
    calc.Call().SendItem(older::Item{header, {screen}});
    ASSERT_TRUE(frame.ExecuteCommand(ID_LINK_SCREEN_CAPTURE));
    ExpectCalculatorDone();
    ASSERT_EQ(app.Count(TEMPLATE_IMAGE), 1);
    auto* image = static_cast<RecordingDoc*>(app.Template(TEMPLATE_IMAGE)->Documents()[0]);
    ASSERT_NE(image->dib, nullptr);
    ASSERT_GE(image->dib->size(), 40u + 8 + 64 * 16);
    EXPECT_EQ(image->dib->data()[40 + 8 + 63 * 16], 0x81);  // the first byte starts the top row
    EXPECT_TRUE(ui.MessageTexts().empty());
}
} // namespace

}  // namespace main_frame_link_test
