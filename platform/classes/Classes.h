// Component framework core: objects, persistent objects, components with
// owners and names, and string lists.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "CaselessIndex.h"
#include "SysUtils.h"
#include "TypInfo.h"

namespace lanx {

// Root of the class hierarchy. Objects are neither copied nor moved: they
// live where they were created and are known by pointer.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static const TClass& StaticClass();
    virtual const TClass& ClassType() const { return StaticClass(); }

    std::string ClassName() const { return ClassType().Name(); }
    // Class-membership test: true for the class and every class derived from it.
    bool InheritsFrom(const TClass& cls) const { return ClassType().InheritsFrom(cls); }
    template <class T>
    bool Is() const { return ClassType().InheritsFrom(T::StaticClass()); }
};

// An object with published properties.
class TPersistent : public TObject {
    LANX_CLASS(TPersistent)
public:
    // Copies the source's contents; the base raises EConvertError
    // "%s kann nicht zu %s zugewiesen werden".
    virtual void Assign(const TPersistent& source);
};

// A component name that is no identifier or is taken already.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning, csUpdating };
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

// A component: owned by another component (its owner frees it), named,
// and told when its form has been read (Loaded).
class TComponent : public TPersistent {
    LANX_CLASS(TComponent)
public:
    // Enters the component in the owner's list; a component whose owner is in
    // the designing state is in it too.
    explicit TComponent(TComponent* owner);
    // Frees every owned component (the last first) and leaves the owner's list.
    ~TComponent() override;

    const std::string& Name() const { return FName; }
    // Raises EComponentError for a name that is no identifier, or that
    // another component of the same owner has.
    void SetName(const std::string& name);
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t tag) { FTag = tag; }

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Raises EListError for an index outside 0 .. ComponentCount - 1.
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (case-insensitive), or nullptr.
    TComponent* FindComponent(std::string_view name) const;

    TComponentState ComponentState() const { return FComponentState; }
    // Framework use only (form reading, the designer): sets or clears a flag.
    void SetComponentStateFlag(TComponentStateFlag flag, bool on);

    // Called by the framework when the whole form has been read and every
    // stored property assigned. The base clears csLoading.
    virtual void Loaded();

    // Asks to be told (through Notification with opRemove) when `component`
    // is freed; the request is mutual.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();

protected:
    // Told when a component is inserted into or removed from this component's
    // own list, or when a component it asked about (FreeNotification) is
    // freed. The base passes the news of its list on to the owned components
    // that take part in free notifications (that asked about a component or
    // were asked about), or that own such components: the only ones that
    // keep references a removal could leave dangling. Others are not
    // called, so that adding and removing components costs no pass over
    // the owner's list.
    virtual void Notification(TComponent* component, TOperation operation);

private:
    // Enters the component among its owner's listeners (those the owner
    // passes news on to), and the owner among its own owner's.
    void Listen();
    void Unlisten(TComponent* component);
    // Enters the owned component in the name index under its name, or
    // takes it out (nothing for a component without a name).
    void Index(TComponent* component);
    void Unindex(TComponent* component);

    TComponent* FOwner = nullptr;
    std::string FName;
    int32_t FTag = 0;
    std::vector<TComponent*> FComponents;
    // The owned components by name (without regard to ASCII case), for the
    // name checks.
    TCaselessIndex<TComponent*> FNames;
    // The owned components that hear the news of this list.
    std::vector<TComponent*> FListeners;
    bool FListening = false;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
};

// An abstract list of texts.
class TStrings : public TPersistent {
    LANX_CLASS(TStrings)
public:
    virtual int Count() const = 0;
    // Raise EListError for an index outside the list.
    virtual std::string Strings(int index) const = 0;
    virtual void SetStrings(int index, const std::string& s) = 0;
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // Appends s; returns its index.
    virtual int Add(const std::string& s);
    // Index of the first entry equal to s without regard to (ASCII) case; -1 if none.
    virtual int IndexOf(const std::string& s) const;

    std::string operator[](int index) const { return Strings(index); }

    // Lines joined, each followed by a line feed; SetText splits at line
    // feeds (a carriage return before one is dropped).
    std::string Text() const;
    void SetText(const std::string& text);

    void BeginUpdate();
    void EndUpdate();

    void Assign(const TPersistent& source) override;

protected:
    virtual void SetUpdateState(bool /*updating*/) {}
    int UpdateCount() const { return FUpdateCount; }

private:
    int FUpdateCount = 0;
};

// A list of texts held in memory; unsorted unless Sorted is set.
class TStringList : public TStrings {
    LANX_CLASS(TStringList)
public:
    TStringList() = default;

    int Count() const override { return static_cast<int>(FList.size()); }
    std::string Strings(int index) const override;
    void SetStrings(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    void Sort();

    // Raised after every change (once per BeginUpdate/EndUpdate bracket).
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

protected:
    virtual void Changed();
    void SetUpdateState(bool updating) override;

private:
    void CheckIndex(int index, bool allowEnd = false) const;
    std::vector<std::string> FList;
    bool FSorted = false;
    bool FChangedWhileUpdating = false;
    TNotifyEvent FOnChange;
};

}  // namespace lanx
