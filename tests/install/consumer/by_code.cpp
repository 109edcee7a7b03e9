// Creates the tables, fills them through the component's operations, and
// switches a form's language.

#include "Clanx.h"
#include "Forms.h"
#include "IniFiles.h"
#include "Schema.h"
#include "StdCtrls.h"
#include "Consumer.h"

using consumer::Check;

int main(int argc, char** argv) {
    return consumer::Main(argc, argv, "by_code", [](const std::string& dir) {
        // Prepare comes first because it writes the alias file and sets both environment
        // variables, which have to be in place before the component is given the alias.
        lanx::ExecuteSql(consumer::Prepare(dir), lanx::TranslationTablesSql(".DB"));

        lanx::TForm form(nullptr);
        auto* label = new lanx::TLabel(&form);
        label->SetName("Label1");
        label->SetCaption("Label1");
        auto* lanx1 = new lanx::TLANX(&form);
        lanx1->SetDatabaseName(consumer::kAlias);
        lanx1->SetTableExtention("DB");
        lanx1->SetIniName("CONSUMER.INI");
        lanx1->SetIniSection("LANX");
        lanx1->SetAutoTranslate(true);

        Check(lanx1->GetVersion() == "1.1A00", "version");
        Check(lanx1->AddLanguage("en", "GB", "English") == 0, "AddLanguage");
        Check(lanx1->AddType("TLabel", 1) == 0, "AddType");
        Check(lanx1->AddName("Label1") == 0, "AddName");
        // The caption is filed under the language, type and name that the three calls above
        // registered, so those calls come first.
        Check(lanx1->AddCaption("English", "TLabel", "Label1", "Hello", "Greeting", false) == 0, "AddCaption");
        Check(lanx1->AddString(1, "English", "Line\\nTwo", false) == 0, "AddString");
        Check(lanx1->SetLanguage("English"), "SetLanguage");
        Check(label->Caption() == "Hello", "caption: " + label->Caption());
        Check(label->Hint() == "Greeting", "hint: " + label->Hint());
        // The text was stored with a backslash and the letter n, two characters, and comes back
        // with one carriage return in their place.
        Check(lanx1->GetString(1) == "Line\rTwo", "message string");

        // A separate reader opens the file under the name given to SetIniName. The empty default
        // makes a missing key fail the check.
        lanx::TIniFile ini("CONSUMER.INI");
        Check(ini.ReadString("LANX", "LANXLang", "") == "English", "remembered language");
    });
}
