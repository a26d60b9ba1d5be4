/*
 * Keeps dialog templates in one process-wide map, keyed by id and language, and picks the best
 * match for a request. Registering takes the lock exclusively, while lookups share it. A returned
 * pointer outlives the lock but is valid only until the same id and language are registered again,
 * so a caller that needs the template for longer should copy it.
 */
#include "platform/dialog_template.h"

#include "platform/thread_language.h"

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace platform {
namespace {

struct TemplateRegistry {
  std::shared_mutex Mutex;
  std::map<std::pair<UINT, LANGID>, std::unique_ptr<DialogTemplate>> Templates;
};

TemplateRegistry& Registry() {
  static TemplateRegistry registry;
  return registry;
}

}  // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
  TemplateRegistry& registry = Registry();
  std::unique_lock lock(registry.Mutex);
  // The key is built before the template is moved from.
  std::pair key{dialogTemplate.Id, dialogTemplate.Language};
  registry.Templates.insert_or_assign(key, std::make_unique<DialogTemplate>(std::move(dialogTemplate)));
}

const DialogTemplate* FindDialogTemplate(UINT id, LANGID language) {
  TemplateRegistry& registry = Registry();
  std::shared_lock lock(registry.Mutex);
  // The requested language is tried first, then the fallback language.
  for (LANGID candidate : {language, RESOURCE_FALLBACK_LANGUAGE}) {
    auto found = registry.Templates.find({id, candidate});
    if (found != registry.Templates.end()) return found->second.get();
  }
  // Language 0 sorts lowest, so this lands on the first entry of the id in whatever language it
  // has, or on a later id if there is none.
  auto first = registry.Templates.lower_bound({id, 0});
  if (first != registry.Templates.end() && first->first.first == id) return first->second.get();
  return nullptr;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  return FindDialogTemplate(id, GetThreadUILanguage());
}

}  // namespace platform
