// Class information: class names, class-membership tests, the class registry
// and the published properties, fields and methods that form reading uses.
//
// Every class of the platform and of the component describes itself once:
//
//     // header
//     class TButton : public TButtonControl {
//         LANX_CLASS(TButton)
//     public: ...
//     };
//
//     // source
//     LANX_REGISTER(TButton, TButtonControl, b) {
//         b.Property("Cancel", &TButton::Cancel, &TButton::SetCancel);
//     }
//
// LANX_REGISTER defines TButton::StaticClass() and enters the class in the
// registry, so that a form description can name it.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "SysUtils.h"

namespace lanx {

class TObject;
class TPersistent;
class TComponent;
class TStrings;
class TClass;
template <class T> class TClassBuilder;

// A set of enumeration values (up to 64 members), as the framework's set types.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E e : members) FBits |= Bit(e);
    }
    constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
    constexpr TSet& Include(E e) { FBits |= Bit(e); return *this; }
    constexpr TSet& Exclude(E e) { FBits &= ~Bit(e); return *this; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint64_t Bits() const { return FBits; }
    static constexpr TSet FromBits(uint64_t bits) { TSet s; s.FBits = bits; return s; }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr uint64_t Bit(E e) { return uint64_t{1} << static_cast<unsigned>(e); }
    uint64_t FBits = 0;
};

// The procedure of an event that only names its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Raised for an unknown class name.
class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

// Kinds of published properties.
enum class TPropKind { Integer, Boolean, Float, String, Enum, Set, Component, Event, Strings, Object };

// A value on its way into or out of a published property. Which members
// carry the value depends on the property's kind:
//   Integer, Enum (ordinal), Set (bit mask), Boolean: Int
//   Float: Float;  String: Str;  Strings: List;  Component: Component
//   Event: Event (the bound handler, a std::function of the event's type) and
//          Str (the handler's name, empty when none is assigned)
struct TPropValue {
    int64_t Int = 0;
    double Float = 0.0;
    std::string Str;
    std::vector<std::string> List;
    TComponent* Component = nullptr;
    std::any Event;
};

// One published property of a class.
struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::Integer;
    int64_t MinValue = 0;                              // Integer: range of the type
    int64_t MaxValue = 0;
    std::vector<std::string> Names;                    // Enum, Set: identifiers by ordinal
    const TClass& (*RefClass)() = nullptr;             // Component: class a reference must belong to
    std::type_index EventType = typeid(void);          // Event: the std::function type
    std::function<void(TObject&, const TPropValue&)> Write;
    std::function<TPropValue(const TObject&)> Read;
    std::function<TPersistent*(TObject&)> Object;      // Object: the sub-object whose properties follow

    // The value as a form description writes it (for listings and tools).
    std::string ValueText(const TObject& instance) const;
};

// A published method of a form class: a handler that form descriptions bind
// to events by name.
struct TMethodInfo {
    std::string Name;
    std::type_index EventType = typeid(void);
    std::function<std::any(TObject& instance)> Bind;   // the handler bound to an instance
};

// A published field of a form class: a component reference set by name when
// the form is read.
struct TFieldInfo {
    std::string Name;
    const TClass& (*FieldClass)() = nullptr;
    std::function<void(TObject& instance, TComponent* component)> Assign;
};

// Run-time information about one class.
class TClass {
public:
    using Factory = TComponent* (*)(TComponent* owner);

    TClass(std::string name, const TClass* parent, Factory factory);
    // Constructs the class and lets `describe` enter its published members.
    template <class T>
    TClass(std::string name, const TClass* parent, Factory factory, void (*describe)(TClassBuilder<T>&))
        : TClass(std::move(name), parent, factory) {
        TClassBuilder<T> builder(*this);
        describe(builder);
    }
    TClass(const TClass&) = delete;
    TClass& operator=(const TClass&) = delete;

    const std::string& Name() const { return FName; }
    const TClass* Parent() const { return FParent; }

    // True for this class and every class derived from it.
    bool InheritsFrom(const TClass& other) const;

    // Creates a component of this class with the owner; raises EClassNotFound
    // for a class that cannot be created from a description (abstract, or not
    // a component).
    TComponent* Create(TComponent* owner) const;
    bool CanCreate() const { return FFactory != nullptr; }

    // Published properties, inherited ones first, each class's in its order.
    std::vector<const TPropInfo*> Properties() const;
    // Case-insensitive search up the class chain; nullptr when absent.
    const TPropInfo* FindProperty(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;

    std::vector<TPropInfo>& OwnProperties() { return FProps; }
    std::vector<TMethodInfo>& OwnMethods() { return FMethods; }
    std::vector<TFieldInfo>& OwnFields() { return FFields; }

    template <class T, class Base>
    static TClass Make(const char* name, void (*describe)(TClassBuilder<T>&));

private:
    std::string FName;
    const TClass* FParent;
    Factory FFactory;
    std::vector<TPropInfo> FProps;
    std::vector<TMethodInfo> FMethods;
    std::vector<TFieldInfo> FFields;
};

// The class registry: class name -> class. Names match exactly.
bool RegisterClass(const TClass& cls);
const TClass* GetClass(std::string_view name);
// Raises EClassNotFound "Klasse %s nicht gefunden".
const TClass& FindClass(std::string_view name);

// ---------------------------------------------------------------------------
// Describing a class

namespace detail {

template <class T> struct IsStdFunction : std::false_type {};
template <class R, class... A> struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

template <class M> struct MemberFn;
template <class C, class... A> struct MemberFn<void (C::*)(A...)> {
    using Class = C;
    using Event = std::function<void(A...)>;
};

void AssignStrings(TStrings& target, const std::vector<std::string>& items);
std::vector<std::string> StringsToVector(const TStrings& source);

}  // namespace detail

template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TClass& cls) : FClass(cls) {}

    // A property read by `get` and written by `set`. The kind follows the
    // value type: bool, an integer type, a floating type, std::string, a
    // pointer to a component class, or an event (a std::function).
    template <class G, class S>
    TClassBuilder& Property(std::string name, G (T::*get)() const, void (T::*set)(S)) {
        using V = std::remove_cvref_t<G>;
        TPropInfo p;
        p.Name = std::move(name);
        if constexpr (std::is_same_v<V, bool>) {
            p.Kind = TPropKind::Boolean;
            p.Write = [set](TObject& o, const TPropValue& v) { (static_cast<T&>(o).*set)(v.Int != 0); };
            p.Read = [get](const TObject& o) { TPropValue v; v.Int = (static_cast<const T&>(o).*get)() ? 1 : 0; return v; };
        } else if constexpr (std::is_integral_v<V>) {
            p.Kind = TPropKind::Integer;
            p.MinValue = static_cast<int64_t>(std::numeric_limits<V>::min());
            p.MaxValue = static_cast<int64_t>(std::numeric_limits<V>::max());
            p.Write = [set](TObject& o, const TPropValue& v) { (static_cast<T&>(o).*set)(static_cast<V>(v.Int)); };
            p.Read = [get](const TObject& o) { TPropValue v; v.Int = static_cast<int64_t>((static_cast<const T&>(o).*get)()); return v; };
        } else if constexpr (std::is_floating_point_v<V>) {
            p.Kind = TPropKind::Float;
            p.Write = [set](TObject& o, const TPropValue& v) { (static_cast<T&>(o).*set)(static_cast<V>(v.Float)); };
            p.Read = [get](const TObject& o) { TPropValue v; v.Float = (static_cast<const T&>(o).*get)(); return v; };
        } else if constexpr (std::is_same_v<V, std::string>) {
            p.Kind = TPropKind::String;
            p.Write = [set](TObject& o, const TPropValue& v) { (static_cast<T&>(o).*set)(v.Str); };
            p.Read = [get](const TObject& o) { TPropValue v; v.Str = (static_cast<const T&>(o).*get)(); return v; };
        } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TComponent, std::remove_pointer_t<V>>) {
            using C = std::remove_cv_t<std::remove_pointer_t<V>>;
            p.Kind = TPropKind::Component;
            p.RefClass = &C::StaticClass;
            p.Write = [set](TObject& o, const TPropValue& v) {
                (static_cast<T&>(o).*set)(v.Component ? dynamic_cast<C*>(v.Component) : nullptr);
            };
            p.Read = [get](const TObject& o) { TPropValue v; v.Component = (static_cast<const T&>(o).*get)(); return v; };
        } else if constexpr (detail::IsStdFunction<V>::value) {
            p.Kind = TPropKind::Event;
            p.EventType = typeid(V);
            p.Write = [set](TObject& o, const TPropValue& v) {
                (static_cast<T&>(o).*set)(v.Event.has_value() ? std::any_cast<V>(v.Event) : V{});
            };
            p.Read = [get](const TObject& o) {
                TPropValue v;
                const V& f = (static_cast<const T&>(o).*get)();
                if (f) { v.Event = f; v.Str = "(assigned)"; }
                return v;
            };
        } else {
            static_assert(sizeof(V) == 0, "unsupported property type; use Enum, Set, Strings or Object");
        }
        FClass.OwnProperties().push_back(std::move(p));
        return *this;
    }

    // An enumeration property; names[i] is the identifier of ordinal i.
    template <class G, class S>
    TClassBuilder& Enum(std::string name, G (T::*get)() const, void (T::*set)(S), std::vector<std::string> names) {
        using E = std::remove_cvref_t<G>;
        static_assert(std::is_enum_v<E>);
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Enum;
        p.Names = std::move(names);
        p.Write = [set](TObject& o, const TPropValue& v) { (static_cast<T&>(o).*set)(static_cast<E>(v.Int)); };
        p.Read = [get](const TObject& o) { TPropValue v; v.Int = static_cast<int64_t>((static_cast<const T&>(o).*get)()); return v; };
        FClass.OwnProperties().push_back(std::move(p));
        return *this;
    }

    // A set property over an enumeration; names[i] is the member of ordinal i.
    template <class E>
    TClassBuilder& Set(std::string name, TSet<E> (T::*get)() const, void (T::*set)(TSet<E>), std::vector<std::string> names) {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Set;
        p.Names = std::move(names);
        p.Write = [set](TObject& o, const TPropValue& v) { (static_cast<T&>(o).*set)(TSet<E>::FromBits(static_cast<uint64_t>(v.Int))); };
        p.Read = [get](const TObject& o) { TPropValue v; v.Int = static_cast<int64_t>((static_cast<const T&>(o).*get)().Bits()); return v; };
        FClass.OwnProperties().push_back(std::move(p));
        return *this;
    }

    // A string-list property: the description's list replaces its contents.
    template <class L>
    TClassBuilder& Strings(std::string name, L* (T::*get)() const) {
        static_assert(std::is_base_of_v<TStrings, L>);
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Strings;
        p.Write = [get](TObject& o, const TPropValue& v) { detail::AssignStrings(*(static_cast<T&>(o).*get)(), v.List); };
        p.Read = [get](const TObject& o) { TPropValue v; v.List = detail::StringsToVector(*(static_cast<const T&>(o).*get)()); return v; };
        FClass.OwnProperties().push_back(std::move(p));
        return *this;
    }

    // A property holding a sub-object whose own properties a description
    // names with a dot ("Font.Height").
    template <class P>
    TClassBuilder& Object(std::string name, P* (T::*get)() const) {
        static_assert(std::is_base_of_v<TPersistent, P>);
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Object;
        p.Object = [get](TObject& o) -> TPersistent* { return (static_cast<T&>(o).*get)(); };
        FClass.OwnProperties().push_back(std::move(p));
        return *this;
    }

    // A published handler of a form class.
    template <class M>
    TClassBuilder& Method(std::string name, M method) {
        using Traits = detail::MemberFn<M>;
        using Event = typename Traits::Event;
        TMethodInfo m;
        m.Name = std::move(name);
        m.EventType = typeid(Event);
        m.Bind = [method](TObject& instance) -> std::any {
            auto* self = static_cast<T*>(&instance);
            return Event([self, method](auto&&... args) { (self->*method)(std::forward<decltype(args)>(args)...); });
        };
        FClass.OwnMethods().push_back(std::move(m));
        return *this;
    }

    // A published component field of a form class.
    template <class C>
    TClassBuilder& Field(std::string name, C* T::*field) {
        static_assert(std::is_base_of_v<TComponent, C>);
        TFieldInfo f;
        f.Name = std::move(name);
        f.FieldClass = &C::StaticClass;
        f.Assign = [field](TObject& instance, TComponent* component) {
            static_cast<T&>(instance).*field = component ? dynamic_cast<C*>(component) : nullptr;
        };
        FClass.OwnFields().push_back(std::move(f));
        return *this;
    }

private:
    TClass& FClass;
};

template <class T, class Base>
TClass TClass::Make(const char* name, void (*describe)(TClassBuilder<T>&)) {
    static_assert(std::is_base_of_v<Base, T>);
    Factory factory = nullptr;
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TComponent*>) {
        factory = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
    return TClass(name, &Base::StaticClass(), factory, describe);
}

}  // namespace lanx

// In a class body: declares the class's run-time information.
#define LANX_CLASS(Cls)                                                     \
public:                                                                     \
    static const ::lanx::TClass& StaticClass();                             \
    const ::lanx::TClass& ClassType() const override { return StaticClass(); } \
                                                                            \
private:

// In a source file, inside the class's namespace: defines the class's run-time
// information, registers the class and opens the body that describes its
// published members through the builder `b`.
#define LANX_REGISTER(Cls, Base, b)                                         \
    static void Cls##_Describe(::lanx::TClassBuilder<Cls>& b);              \
    const ::lanx::TClass& Cls::StaticClass() {                              \
        static const ::lanx::TClass cls_ = ::lanx::TClass::Make<Cls, Base>(#Cls, &Cls##_Describe); \
        return cls_;                                                        \
    }                                                                       \
    [[maybe_unused]] static const bool Cls##_Registered = ::lanx::RegisterClass(Cls::StaticClass()); \
    static void Cls##_Describe([[maybe_unused]] ::lanx::TClassBuilder<Cls>& b)
