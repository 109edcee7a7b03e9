// Bad input of the kinds people write by hand, beyond what the fuzz
// harnesses reach with their small inputs.
#include <gtest/gtest.h>

#include <string>

#include "ExtCtrls.h"
#include "Forms.h"

using namespace lanx;

namespace {

// Panels inside panels, `depth` objects below the form.
std::string NestedPanels(int depth) {
    std::string text = "TForm Form {\n";
    for (int i = 1; i <= depth; ++i) text += "TPanel P" + std::to_string(i) + " {\n";
    text += std::string(static_cast<size_t>(depth), '}') + "\n}\n";
    return text;
}

// A description nested far deeper than any form is refused with the
// reader's error (it once ran the reader out of stack); one nested as deep
// as the reader takes is read.
TEST(BadFormDescription, NestingTooDeepIsAReadError) {
    try {
        TForm form(nullptr, NestedPanels(100000));
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), 257);
        EXPECT_EQ(e.ComponentName(), "P256");
        EXPECT_EQ(e.Detail(), "Objekte zu tief verschachtelt (höchstens 256 Ebenen)");
    }
    TForm form(nullptr, NestedPanels(255));
    EXPECT_EQ(form.ComponentCount(), 255);
    const TComponent* deepest = form.FindComponent("P255");
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(static_cast<const TControl*>(deepest)->Parent(), form.FindComponent("P254"));
}

}  // namespace
