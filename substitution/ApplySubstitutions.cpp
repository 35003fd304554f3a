#include "substitution/ApplySubstitutions.h"

#include <memory>
#include <mutex>

#include "common/WideText.h"
#include "substitution/PreparedSubstitutions.h"

namespace {

// The table is fixed once loaded, so what the rewriting needs is built on
// the first call and kept while calls bring the same table. Checking that
// costs one walk over the table's texts, far less than building anew.
std::shared_ptr<const PreparedSubstitutions> PreparedFor(
    const SubstitutionTable& table) {
  static std::mutex mutex;
  static std::shared_ptr<const PreparedSubstitutions> last;
  const std::lock_guard lock(mutex);
  if (last == nullptr || !last->IsFor(table)) {
    last.reset();  // gone before its successor is built
    last = std::make_shared<const PreparedSubstitutions>(table);
  }
  return last;
}

}  // namespace

std::u16string ApplySubstitutions(std::u16string_view text,
                                  const SubstitutionTable& table) {
  text = UpToFirstNul(text);
  if (table.empty() || text.empty()) return std::u16string(text);
  return PreparedFor(table)->Rewrite(text);
}

std::u16string ApplySubstitutions(std::u16string_view text) {
  return ApplySubstitutions(text, g_substitutionTable);
}

void PrepareSubstitutions(const SubstitutionTable& table) {
  if (!table.empty()) PreparedFor(table);
}
