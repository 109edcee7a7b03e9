// Helpers for describing the published members of control classes: a
// property declared in a base class is published by a derived class under
// the derived class's builder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Controls.h"
#include "TypInfo.h"

namespace lanx::publish {

// A pointer to an inherited member has the base class B in its type, while the builder works with
// members of T. The casts convert it, which compiles only if T derives from B. The getter's and
// setter's value types are deduced separately, so a getter returning a reference can pair with a
// setter taking a value.
template <class T, class B, class G, class S>
void Prop(TClassBuilder<T>& b, std::string name, G (B::*get)() const, void (B::*set)(S)) {
    b.Property(std::move(name), static_cast<G (T::*)() const>(get), static_cast<void (T::*)(S)>(set));
}

template <class T, class B, class G, class S>
void Enum(TClassBuilder<T>& b, std::string name, G (B::*get)() const, void (B::*set)(S),
          std::vector<std::string> names) {
    b.Enum(std::move(name), static_cast<G (T::*)() const>(get), static_cast<void (T::*)(S)>(set),
           std::move(names));
}

// Getter and setter must use the same TSet<E> by value, as both deduce the same E.
template <class T, class B, class E>
void Set(TClassBuilder<T>& b, std::string name, TSet<E> (B::*get)() const, void (B::*set)(TSet<E>),
         std::vector<std::string> names) {
    b.Set(std::move(name), static_cast<TSet<E> (T::*)() const>(get), static_cast<void (T::*)(TSet<E>)>(set),
          std::move(names));
}

// Takes no setter: the getter hands out the list object, whose contents are changed in place.
template <class T, class B, class L>
void Strings(TClassBuilder<T>& b, std::string name, L* (B::*get)() const) {
    b.Strings(std::move(name), static_cast<L* (T::*)() const>(get));
}

template <class T, class B, class P>
void Object(TClassBuilder<T>& b, std::string name, P* (B::*get)() const) {
    b.Object(std::move(name), static_cast<P* (T::*)() const>(get));
}

template <class T>
void Caption(TClassBuilder<T>& b) {
    Prop(b, "Caption", &TControl::Caption, &TControl::SetCaption);
}

template <class T>
void Text(TClassBuilder<T>& b) {
    Prop(b, "Text", &TControl::Text, &TControl::SetText);
}

// Publishes Color and ParentFont along with the font, so a class that calls this should not
// publish those two again.
template <class T>
void Font(TClassBuilder<T>& b) {
    Prop(b, "Color", &TControl::Color, &TControl::SetColor);
    Object(b, "Font", &TControl::Font);
    Prop(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
}

template <class T>
void OnClick(TClassBuilder<T>& b) {
    Prop(b, "OnClick", &TControl::OnClick, &TControl::SetOnClick);
}

template <class T>
void OnDblClick(TClassBuilder<T>& b) {
    Prop(b, "OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick);
}

// Built once, on the first call, and shared by reference; Enum takes its names by value and so
// receives a copy.
inline const std::vector<std::string>& AlignmentNames() {
    static const std::vector<std::string> names{"taLeftJustify", "taRightJustify", "taCenter"};
    return names;
}

}  // namespace lanx::publish
