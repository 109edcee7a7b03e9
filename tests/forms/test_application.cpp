// The application object: main form, message loop, default exception
// handler, exit codes; message boxes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Buttons.h"
#include "Dialogs.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "StdCtrls.h"

using namespace lanx;
using lanx::test::FormsTest;

namespace {

// The tests drive an application object through the headless backend: input is queued as closures,
// the loop runs them, and the recorded message boxes show what the user would have seen. The form
// used here builds itself from a text description, and this flag makes its constructor throw once
// the controls exist. Closures are posted before the form is created, so they capture the form
// pointer by reference and read it when the loop reaches them.
bool gFailCreation = false;

class TMainForm : public TForm {
    LANX_CLASS(TMainForm)
public:
    // The member initializers below run before this body, so the null pointers are set first and
    // do not wipe out what ReadForm binds.
    explicit TMainForm(TComponent* owner) : TForm(owner) {
        ReadForm(R"(
TMainForm Form1 {
    Caption: "Form1"
    TButton STRINGbtn { Caption: "Meldungen"  OnClick: STRINGbtnClick }
    TListBox LANGlb { OnDblClick: LANGlbDblClick }
    TBitBtn CLOSEbtn { Kind: bkClose }
})");
        // Thrown after ReadForm, so the controls already exist and have to be taken down again
        // with the half-built form.
        if (gFailCreation) throw Exception("Tabelle LANXL.DB nicht gefunden");
    }
    TButton* STRINGbtn = nullptr;
    TListBox* LANGlb = nullptr;
    TBitBtn* CLOSEbtn = nullptr;
    std::vector<std::string> Chosen;

    void STRINGbtnClick(TObject*) { MessageDlg("Hallo\rWelt", mtInformation, {mbOK}, 0); }
    // As the demo's double-click: fails with the list-index error when
    // nothing is selected.
    void LANGlbDblClick(TObject*) { Chosen.push_back(LANGlb->Items()->Strings(LANGlb->ItemIndex())); }
};

// The strings are the names used in the description; a component or handler is bound by matching
// them, so both sides must be renamed together.
LANX_REGISTER(TMainForm, TForm, b) {
    b.Field("STRINGbtn", &TMainForm::STRINGbtn);
    b.Field("LANGlb", &TMainForm::LANGlb);
    b.Field("CLOSEbtn", &TMainForm::CLOSEbtn);
    b.Method("STRINGbtnClick", &TMainForm::STRINGbtnClick);
    b.Method("LANGlbDblClick", &TMainForm::LANGlbDblClick);
}

class Application_ : public FormsTest {
protected:
    // The flag is global and outlives a test, so it is cleared here or one failing creation would
    // spoil the tests after it.
    Application_() { gFailCreation = false; }
};

TEST_F(Application_, MessageDlgOfTheInformationTypeHasItsTitle) {
    EXPECT_EQ(MessageDlg("LANX 1.1A00 Demo", mtInformation, {mbOK}, 0), mrOk);
    // Serves one box: the second call takes this mrNo, and the third finds nothing queued.
    Backend.AnswerMessage(mrNo);
    EXPECT_EQ(MessageDlg("Sicher?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_EQ(MessageDlg("Sicher?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);   // the first button
    ASSERT_EQ(Backend.Messages.size(), 3u);
    const auto& m = Backend.Messages[0];
    EXPECT_EQ(m.Type, mtInformation);
    EXPECT_EQ(m.Title, "Information");
    EXPECT_EQ(m.Text, "LANX 1.1A00 Demo");
    EXPECT_TRUE(m.Buttons == TMsgDlgButtons{mbOK});
    EXPECT_FALSE(m.IsException);
    EXPECT_EQ(Backend.Messages[1].Title, "Bestätigung");
}

TEST_F(Application_, FirstFormCreatedIsTheMainForm) {
    TMainForm* form1 = nullptr;
    App.CreateForm(form1);
    ASSERT_NE(form1, nullptr);
    EXPECT_EQ(App.MainForm(), form1);
    EXPECT_EQ(form1->Owner(), &App);
    // Made without CreateForm and owned by form1, so it does not compete for the main form.
    auto* form2 = new TMainForm(form1);
    EXPECT_EQ(App.MainForm(), form1);
    EXPECT_EQ(form2->Owner(), form1);
    delete form1;   // with its second form
    EXPECT_EQ(App.MainForm(), nullptr);
}

// The program runs as the demo's entry does: create the main form, run the
// loop; the input is queued before.
TEST_F(Application_, LoopRunsHandlersAndEndsWhenTheMainFormCloses) {
    TMainForm* form1 = nullptr;
    std::vector<std::string> seen;
    Backend.Post([&] {
        seen.push_back("shown " + std::to_string(form1->Visible()));
        form1->STRINGbtn->Click();
    });
    Backend.Post([&] { form1->CLOSEbtn->Click(); });
    // Queued behind the close, so it stays in the queue and leaves no entry in seen.
    Backend.Post([&] { seen.push_back("after the end"); });
    const int code = RunApplication([&] {
        App.CreateForm(form1);
        App.Run();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"shown 1"}));
    ASSERT_EQ(Backend.Messages.size(), 1u);
    EXPECT_EQ(Backend.Messages[0].Text, "Hallo\rWelt");
    EXPECT_TRUE(App.Terminated());
    EXPECT_TRUE(Backend.HasInput());   // the rest was never run
}

TEST_F(Application_, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    TMainForm* form1 = nullptr;
    // ItemIndex() is -1, so Strings() throws before push_back runs and Chosen stays empty.
    Backend.Post([&] { form1->LANGlb->DblClick(); });   // nothing selected
    // A standard exception, not one of the library's own, has to reach the same message box.
    Backend.Post([&] { throw std::runtime_error("kaputt"); });
    Backend.Post([&] {
        form1->LANGlb->Items()->Add("Deutsch");
        form1->LANGlb->SelectItem(0);
        form1->LANGlb->DblClick();
    });
    Backend.Post([&] { form1->Close(); });
    const int code = RunApplication([&] {
        App.CreateForm(form1);
        App.Run();
    });
    EXPECT_EQ(code, 0);
    // Closing the main form ends the loop without freeing the form, so it can still be read here.
    EXPECT_EQ(form1->Chosen, (std::vector<std::string>{"Deutsch"}));
    ASSERT_EQ(Backend.Messages.size(), 2u);
    EXPECT_TRUE(Backend.Messages[0].IsException);
    EXPECT_EQ(Backend.Messages[0].Text, "Listenindex außerhalb des zulässigen Bereichs");
    EXPECT_EQ(Backend.Messages[0].Title, App.Title());
    EXPECT_EQ(Backend.Messages[1].Text, "kaputt");
}

TEST_F(Application_, ExceptionWhileTheMainFormIsCreatedIsShownAndGivesExitCode1) {
    gFailCreation = true;
    TMainForm* form1 = nullptr;
    bool ran = false;
    const int code = RunApplication([&] {
        App.CreateForm(form1);
        ran = true;
        App.Run();
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(form1, nullptr);
    EXPECT_EQ(App.MainForm(), nullptr);
    EXPECT_EQ(App.ComponentCount(), 0);   // nothing of the form is left
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Tabelle LANXL.DB nicht gefunden"}));
}

TEST_F(Application_, OnExceptionReplacesTheDefaultHandler) {
    std::vector<std::string> handled;
    App.SetOnException([&](TObject* sender, const Exception& e) {
        handled.push_back((sender == &App ? "app: " : "?: ") + e.Message());
    });
    App.DispatchEvent([] { throw EConvertError("'x' ist kein gültiger Integerwert"); });
    // A handler that throws nothing must not add a second entry.
    App.DispatchEvent([] {});
    EXPECT_EQ(handled, (std::vector<std::string>{"app: 'x' ist kein gültiger Integerwert"}));
    EXPECT_TRUE(Backend.Messages.empty());
}

TEST_F(Application_, ReleasedFormIsFreedAfterTheHandler) {
    auto* form = new TForm(&App, "TForm Temp { OnClose: nil }");
    form->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
    form->Show();
    bool aliveInHandler = false;
    App.DispatchEvent([&] {
        form->Close();
        // Close() has already returned, yet the form must still exist: freeing it has to wait
        // until DispatchEvent has left the handler.
        aliveInHandler = App.FindComponent("Temp") != nullptr;
    });
    EXPECT_TRUE(aliveInHandler);
    EXPECT_EQ(App.FindComponent("Temp"), nullptr);
    EXPECT_TRUE(Backend.ShownForms().empty());
}

TEST_F(Application_, ModalFormLeftOpenWithoutInputIsAnError) {
    // No input is queued and no OnShowModal is set, so nothing could end the modal state;
    // ShowModal throws instead of waiting and leaves the form hidden again.
    auto* form = new TForm(&App, "TForm Lonely { }");
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

}  // namespace
