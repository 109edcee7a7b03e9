// Reads a form whose description holds the component: when the form has been
// read, the component has translated it into the remembered language and
// applied that language's locale settings.
#include <fstream>

#include "Forms.h"
#include "Schema.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Consumer.h"

using consumer::Check;

namespace {

// The numbers in the LANXC and LANXE rows refer to the rows inserted above them: language 2 is
// Français, type 1 is TLabel and name 1 is Label1. Changing the order of the two languages would
// give the French texts to German.
const char* kRows = R"(
INSERT INTO "LANXL.DB" ("LLang", "LRegion", "LDisplay") VALUES ('de', 'DE', 'Deutsch'), ('fr', 'FR', 'Français');
INSERT INTO "LANXT.DB" ("TName", "TType") VALUES ('TLabel', 1);
INSERT INTO "LANXN.DB" ("NName") VALUES ('Label1');
INSERT INTO "LANXC.DB" VALUES (2, 1, 1, 'Bonjour', 'Salutation');
INSERT INTO "LANXE.DB" VALUES (2, '€', 3, 8, ' ', ',', 2, '/', 'dd/mm/yyyy', 'dddd d mmmm yyyy', ':', '', '',
  'hh:nn', 'hh:nn:ss', 'janv.|févr.|mars|avr.|mai|juin|juil.|août|sept.|oct.|nov.|déc.',
  'janvier|février|mars|avril|mai|juin|juillet|août|septembre|octobre|novembre|décembre',
  'dim.|lun.|mar.|mer.|jeu.|ven.|sam.', 'dimanche|lundi|mardi|mercredi|jeudi|vendredi|samedi');
)";

}  // namespace

int main(int argc, char** argv) {
    return consumer::Main(argc, argv, "by_form", [](const std::string& dir) {
        // The scripts are listed in the order they depend on each other: the tables first, then
        // the rows that go into them.
        lanx::CreateDatabase(consumer::Prepare(dir), {lanx::TranslationTablesSql(".DB"), kRows});
        // The remembered language has to be on disk before the form is constructed, since reading
        // the form is what applies it.
        std::ofstream(dir + "/CONSUMER.INI") << "[LANX]\nLANXLang=Français\n";

        lanx::TForm form(nullptr, lanx::FormResource("Main"));
        auto* label = dynamic_cast<lanx::TLabel*>(form.FindComponent("Label1"));
        Check(label != nullptr, "label");
        Check(form.FindComponent("LANX1") != nullptr, "component");
        // Check only counts a failure and goes on, so a missing label must be kept from being
        // dereferenced here.
        if (label) {
            Check(label->Caption() == "Bonjour", "caption: " + label->Caption());
            Check(label->Hint() == "Salutation", "hint: " + label->Hint());
        }
        const std::string date = lanx::FormatDateTime(lanx::LongDateFormat.str(), lanx::EncodeDate(2024, 2, 6));
        Check(date == "mardi 6 février 2024", "long date: " + date);
    });
}
