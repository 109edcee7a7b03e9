// Fixture for tests of the translation walk: a form with a component on it,
// one language, and a log of every event the component raises.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Forms.h"
#include "LanxFixture.h"

namespace lanx::test {

struct TWalkEvent {
    // "T" OnTranslate, "S" OnNotSupported, "N" OnNotTranslate.
    std::string Kind;
    TObject* Sender = nullptr;
    TObject* Source = nullptr;
    std::string ClassName;
    std::string Name;
    std::string Caption;
    std::string Hint;
    int16_t Type = 0;
};

class WalkTest : public LanxTest {
protected:
    void SetUp() override {
        LanxTest::SetUp();
        Lid = Rows().Language("English");
        Lanx = NewComponent(&Form);
        Lanx->SetName("LANX1");
        Lanx->SetOnTranslate([this](TObject* sender, TObject* source, const std::string& cls, const std::string& name,
                                    int16_t type, std::string& caption, std::string& hint, bool& translate) {
            Events.push_back({"T", sender, source, cls, name, caption, hint, type});
            if (OnTranslate) OnTranslate(source, caption, hint, translate);
        });
        Lanx->SetOnNotSupported([this](TObject* sender, TObject* source, const std::string& cls,
                                       const std::string& name, const std::string& caption, const std::string& hint,
                                       int16_t type) {
            Events.push_back({"S", sender, source, cls, name, caption, hint, type});
        });
        Lanx->SetOnNotTranslate([this](TObject* sender, TObject* source, const std::string& cls,
                                       const std::string& name, int16_t type) {
            Events.push_back({"N", sender, source, cls, name, "", "", type});
        });
    }

    // A caption row in the fixture's language for (type name, lookup name);
    // the type row (with the code) and the name row are added when missing.
    void Translate(const std::string& type, const std::string& name, const std::string& caption,
                   const std::string& hint, int32_t code = 1) {
        if (!TypeIds.count(type)) TypeIds[type] = Rows().Type(type, code);
        if (!NameIds.count(name)) NameIds[name] = Rows().Name(name);
        Rows().Caption(Lid, TypeIds[type], NameIds[name], caption, hint);
    }

    void Walk(TComponent* root = nullptr) {
        Lanx->OpenTables();
        Lanx->TranslateComponent(root ? root : &Form);
    }

    // Kind + ":" + class name + "/" + lookup name of each event, in order.
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (const TWalkEvent& e : Events) out.push_back(e.Kind + ":" + e.ClassName + "/" + e.Name);
        return out;
    }
    std::vector<TWalkEvent> EventsOf(const TObject* source) const {
        std::vector<TWalkEvent> out;
        for (const TWalkEvent& e : Events)
            if (e.Source == source) out.push_back(e);
        return out;
    }

    TForm Form{nullptr};
    TTestLANX* Lanx = nullptr;
    int32_t Lid = 0;
    std::vector<TWalkEvent> Events;
    // Called from OnTranslate after the event was logged.
    std::function<void(TObject* source, std::string& caption, std::string& hint, bool& translate)> OnTranslate;
    std::map<std::string, int32_t> TypeIds;
    std::map<std::string, int32_t> NameIds;
};

}  // namespace lanx::test
