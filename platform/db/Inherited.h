// Published properties that a class takes over from its base: the class
// builder wants accessors of the class itself.
#pragma once

namespace lanx::inherited {

template <class D, class R, class B>
constexpr auto Get(R (B::*get)() const) {
    return static_cast<R (D::*)() const>(get);
}

template <class D, class A, class B>
constexpr auto Set(void (B::*set)(A)) {
    return static_cast<void (D::*)(A)>(set);
}

}  // namespace lanx::inherited
