// Reading form descriptions in the designer: the stored properties reach
// the component through its accessors with the designing flag set, so each
// form's values end up in the settings file's section of its database name.
#include <string>
#include <string_view>

#include "Buttons.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "test_design.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// A form class with the handlers that the descriptions below bind.
class TDesignedForm : public TForm {
    LANX_CLASS(TDesignedForm)
public:
    // ReadForm runs in the constructor body, after the member initialisers, so the pointer it
    // binds to LANX1 stays. If TForm's own constructor read the description, the "= nullptr" below
    // would wipe the pointer out again.
    TDesignedForm(TComponent* owner, std::string_view description) : TForm(owner) { ReadForm(description); }

    TLANX* LANX1 = nullptr;

    void FormCreate(TObject*) {}
    void STRINGbtnClick(TObject*) {}
    void CLOSEbtnClick(TObject*) {}
    void LANX1Translate(TObject*, TObject*, const std::string&, const std::string&, int16_t, std::string&,
                        std::string&, bool&) {}
    void LANX1NotSupported(TObject*, TObject*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int16_t) {}
};

// The strings are the names that the descriptions use: the component called LANX1 goes into the
// field, and a line such as "OnClick: STRINGbtnClick" finds its method by that text.
LANX_REGISTER(TDesignedForm, TForm, b) {
    b.Field("LANX1", &TDesignedForm::LANX1);
    b.Method("FormCreate", &TDesignedForm::FormCreate);
    b.Method("STRINGbtnClick", &TDesignedForm::STRINGbtnClick);
    b.Method("CLOSEbtnClick", &TDesignedForm::CLOSEbtnClick);
    b.Method("LANX1Translate", &TDesignedForm::LANX1Translate);
    b.Method("LANX1NotSupported", &TDesignedForm::LANX1NotSupported);
}

// The component as the main form holds it.
constexpr const char* kMainForm = R"(
TDesignedForm Form1 {
    Caption: "Form1"
    OnCreate: FormCreate
    TButton STRINGbtn {
        Caption: "Meldungen"
        OnClick: STRINGbtnClick
    }
    TLANX LANX1 {
        OnNotSupported: LANX1NotSupported
        OnTranslate: LANX1Translate
        AutoTranslate: true
        DatabaseName: "DEVUDUDU"
        DataSetTranslate: true
        TableType: ttDefault
        TableExtention: "DB"
        IniName: "DEVUDUDU.INI"
        IniSection: "LANX"
    }
})";

// ... and as the second form holds it.
constexpr const char* kSecondForm = R"(
TDesignedForm Form2 {
    Caption: "Form2"
    TButton STRINGbtn {
        Caption: "Meldungen"
        OnClick: STRINGbtnClick
    }
    TBitBtn CLOSEbtn {
        Caption: "CLOSEbtn"
        Kind: bkClose
        OnClick: CLOSEbtnClick
    }
    TLANX LANX1 {
        AutoTranslate: true
        DatabaseName: "DEVUDUDU"
        DataSetTranslate: false
        TableType: ttDefault
        TableExtention: "DB"
        IniName: "DEVUDUDU.INI"
        IniSection: "LANX"
    }
})";

// Four of the five values differ from those in kMainForm, so a setting that the form failed to
// write would show up as OTHER.INI, Other, XYZ or 2. DatasetTranslate=1 agrees with kMainForm but
// differs from kSecondForm, which writes 0.
const std::string kOtherValues =
    "[DEVUDUDU]\nDatasetTranslate=1\nIniName=OTHER.INI\nIniSection=Other\nTableExtention=XYZ\nTableType=2\n";

}  // namespace

// Both descriptions list DatabaseName before the five settings, and this order matters: the name
// loads the section first, then each later line overwrites one loaded value and writes it to the
// file. With DatabaseName last, the loaded section would replace the form's values.
TEST_F(DesignTest, ReadingTheTwoFormsWritesEachFormsValuesInTurn) {
    SetSettings(kOtherValues);

    auto* main = new TDesignedForm(&Designer, kMainForm);
    TLANX* mainLanx = main->LANX1;
    ASSERT_NE(mainLanx, nullptr);
    EXPECT_EQ(mainLanx->DatabaseName(), "DEVUDUDU");
    EXPECT_TRUE(mainLanx->DataSetTranslate());
    EXPECT_EQ(mainLanx->TableType(), ttDefault);
    EXPECT_EQ(mainLanx->TableExtention(), "DB");
    EXPECT_EQ(mainLanx->IniName(), "DEVUDUDU.INI");
    EXPECT_EQ(mainLanx->IniSection(), "LANX");
    EXPECT_TRUE(static_cast<bool>(mainLanx->OnTranslate()));
    EXPECT_EQ(mainLanx->ComponentCount(), 0);   // no tables in the designer
    EXPECT_EQ(Settings(),
              "[DEVUDUDU]\nDatasetTranslate=1\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableExtention=DB\nTableType=0\n");

    // Loading the name first gives the second form DatasetTranslate=1, as the main form left it;
    // its own "DataSetTranslate: false" then turns the key to 0.
    auto* second = new TDesignedForm(&Designer, kSecondForm);
    EXPECT_FALSE(second->LANX1->DataSetTranslate());
    EXPECT_TRUE(mainLanx->DataSetTranslate());   // each instance keeps its own
    EXPECT_EQ(Settings(),
              "[DEVUDUDU]\nDatasetTranslate=0\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableExtention=DB\nTableType=0\n");

    // This component has no form description, so its values can come only from the section. It
    // sees the false of the second form, the last one to write, not the true of the main form.
    auto* placed = Designed();
    placed->SetDatabaseName("DEVUDUDU");
    EXPECT_FALSE(placed->DataSetTranslate());
    EXPECT_EQ(placed->IniName(), "DEVUDUDU.INI");
    EXPECT_EQ(placed->IniSection(), "LANX");
    EXPECT_EQ(placed->TableExtention(), "DB");
    EXPECT_EQ(placed->TableType(), ttDefault);
}

TEST_F(DesignTest, APropertyTheFormDoesNotHoldKeepsTheLoadedValue) {
    SetSettings(kOtherValues);
    auto* form = new TDesignedForm(&Designer, R"(
TDesignedForm Form1 {
    TLANX LANX1 {
        DatabaseName: "DEVUDUDU"
        TableExtention: "DBF"
    }
})");
    TLANX* c = form->LANX1;
    // DatasetTranslate=1, OTHER.INI, Other and TableType=2 (ttDBase) come from the load. Only
    // TableExtention is given after the name, so only that key changes, from XYZ to DBF; three
    // characters fit, so nothing is cut.
    EXPECT_TRUE(c->DataSetTranslate());
    EXPECT_EQ(c->IniName(), "OTHER.INI");
    EXPECT_EQ(c->IniSection(), "Other");
    EXPECT_EQ(c->TableExtention(), "DBF");
    EXPECT_EQ(c->TableType(), ttDBase);
    EXPECT_EQ(Settings(),
              "[DEVUDUDU]\nDatasetTranslate=1\nIniName=OTHER.INI\nIniSection=Other\nTableExtention=DBF\nTableType=2\n");
}
