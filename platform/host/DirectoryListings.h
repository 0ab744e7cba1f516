// SPDX-License-Identifier: MIT
// Directory listings for matching names regardless of case, kept for one lookup pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

// What a listing knows of one entry: its name and its kind as the
// directory gave it (DT_REG, DT_DIR, DT_LNK, ..., DT_UNKNOWN).
struct ListedEntry {
    std::string name;
    unsigned char type;
};

// What a lookup learnt of a name that no entry has, beside the DT_ kinds.
constexpr int kNoEntry = 0x80;

// The entries of a host directory ("" or "." for the current one), or
// nothing when it cannot be read. While passes are on, a directory is
// listed once per pass: the system's own creates, renames and deletes
// keep the kept listing true, and the pass ends at every poll of the
// platform and every program run, so that what others change meanwhile is
// seen at the next event.
const std::vector<ListedEntry>* ListDirectory(const std::string& directory);
// The listing kept for `directory` in this pass, without listing it.
const std::vector<ListedEntry>* KeptListing(const std::string& directory);

// The entry of `listing` named `name` regardless of case: the exact name
// when present, else the first in byte order; nothing when none matches.
const ListedEntry* MatchingEntry(const std::vector<ListedEntry>& listing, const std::string& name);

// The system's own changes, by host path, once they took place.
void NoteEntryMade(const std::string& hostPath, unsigned char type);
void NoteEntryGone(const std::string& hostPath);
void NoteEntryRenamed(const std::string& from, const std::string& to);

// Ends the pass: every kept listing is dropped. Inline: a script polls,
// and so ends a pass, before every line.
namespace detail {
extern uint64_t lookupPass;
extern bool listingsKept;
void DropKeptListings();
}  // namespace detail
inline void EndLookupPass() {
    ++detail::lookupPass;
    if (detail::listingsKept) detail::DropKeptListings();
}
// For a change of the current directory: the pass ends, and the listings
// kept by names relative to the old one go.
void ForgetCurrentDirectory();
// What is known of an entry by its last name holds while this stays the
// same: it changes at every end of a pass and whenever the system itself
// makes, renames or deletes an entry of that name (in any directory, in any
// letter case). Outside passes it changes at every call.
uint64_t NameVersion(const std::string& name);

// Whether passes are on, and a number that changes with every end of a
// pass and every change the system makes: what was learnt under one number
// holds while it stays.
bool LookupPassesOn();
uint64_t LookupPassNumber();

// Passes on for the life of the object (the shell's run); off, every
// lookup lists afresh, as for tools and for tests that change files
// themselves between two lookups.
class LookupPasses {
public:
    LookupPasses();
    ~LookupPasses();
    LookupPasses(const LookupPasses&) = delete;
    LookupPasses& operator=(const LookupPasses&) = delete;
};

}  // namespace zrn
