// A table from names, without regard to ASCII case, to references of the
// caller's (a line of a file, a component) whose names stand elsewhere:
// open addressing on a hash of the name, in one array. A lookup allocates
// nothing and the table holds no copy of a name, so that it stays small
// and a search touches little memory however many names it holds.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lanx {

// A hash of a name that ignores ASCII case (FNV-1a of the lower-case bytes).
inline uint32_t CaselessHash(std::string_view name) {
    static constexpr auto kLower = [] {
        std::array<uint8_t, 256> lower{};
        for (int c = 0; c < 256; ++c) lower[c] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return lower;
    }();
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ kLower[static_cast<unsigned char>(c)]) * 16777619u;
    return h;
}

// A default-constructed Ref marks a free place and is never stored. The
// caller gives the hash of the name (CaselessHash) and tells, for a stored
// reference, whether it is the one looked for.
template <class Ref>
class TCaselessIndex {
public:
    // The stored reference under the hash for which same(ref) holds;
    // nullptr when there is none.
    template <class Same>
    const Ref* Find(uint32_t hash, const Same& same) const {
        const size_t i = Place(hash, same);
        return i == kNowhere ? nullptr : &FSlots[i].ref;
    }
    // Stores a reference that is not in the table.
    void Insert(uint32_t hash, const Ref& ref) {
        // At most four in five places taken: the runs stay short.
        if ((FCount + 1) * 5 > FSlots.size() * 4) Grow();
        FSlots[FreePlace(hash)] = Slot{hash, ref};
        ++FCount;
    }
    // Removes the stored reference under the hash for which same(ref)
    // holds, if there is one.
    template <class Same>
    void Erase(uint32_t hash, const Same& same) {
        size_t hole = Place(hash, same);
        if (hole == kNowhere) return;
        const size_t mask = FSlots.size() - 1;
        // Moves back every later entry of the run that may stand in the
        // hole, so that no search stops short at it.
        for (size_t j = (hole + 1) & mask; !Free(FSlots[j]); j = (j + 1) & mask) {
            const size_t home = Home(FSlots[j].hash);
            const bool staysPut = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (staysPut) continue;
            FSlots[hole] = FSlots[j];
            hole = j;
        }
        FSlots[hole] = Slot{};
        --FCount;
    }
    void Clear() {
        std::vector<Slot>().swap(FSlots);
        FCount = 0;
        FShift = 32;
    }
    size_t Count() const { return FCount; }

private:
    struct Slot {
        uint32_t hash = 0;
        Ref ref{};
    };
    static constexpr size_t kNowhere = SIZE_MAX;

    static bool Free(const Slot& slot) { return slot.ref == Ref{}; }
    size_t Home(uint32_t hash) const { return (hash * 0x9E3779B1u) >> FShift; }

    template <class Same>
    size_t Place(uint32_t hash, const Same& same) const {
        if (FCount == 0) return kNowhere;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = Home(hash);; i = (i + 1) & mask) {
            const Slot& slot = FSlots[i];
            if (Free(slot)) return kNowhere;
            if (slot.hash == hash && same(slot.ref)) return i;
        }
    }
    size_t FreePlace(uint32_t hash) const {
        const size_t mask = FSlots.size() - 1;
        size_t i = Home(hash);
        while (!Free(FSlots[i])) i = (i + 1) & mask;
        return i;
    }
    void Grow() {
        std::vector<Slot> old(FSlots.empty() ? 8 : FSlots.size() * 2);
        old.swap(FSlots);
        FShift = 32 - static_cast<unsigned>(std::countr_zero(FSlots.size()));
        for (const Slot& slot : old)
            if (!Free(slot)) FSlots[FreePlace(slot.hash)] = slot;
    }

    std::vector<Slot> FSlots;  // a power of two of them
    size_t FCount = 0;
    unsigned FShift = 32;  // a hash's top bits give its home place
};

}  // namespace lanx
