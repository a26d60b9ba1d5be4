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
  std::shared_mutex mutex;
  std::map<std::pair<UINT, LANGID>, std::unique_ptr<DialogTemplate>> templates;
};

TemplateRegistry& Registry() {
  static TemplateRegistry registry;
  return registry;
}

}  // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
  TemplateRegistry& registry = Registry();
  std::unique_lock lock(registry.mutex);
  std::pair key{dialogTemplate.id, dialogTemplate.language};
  registry.templates.insert_or_assign(key, std::make_unique<DialogTemplate>(std::move(dialogTemplate)));
}

const DialogTemplate* FindDialogTemplate(UINT id, LANGID language) {
  TemplateRegistry& registry = Registry();
  std::shared_lock lock(registry.mutex);
  for (LANGID candidate : {language, RESOURCE_FALLBACK_LANGUAGE}) {
    auto found = registry.templates.find({id, candidate});
    if (found != registry.templates.end()) return found->second.get();
  }
  auto first = registry.templates.lower_bound({id, 0});
  if (first != registry.templates.end() && first->first.first == id) return first->second.get();
  return nullptr;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  return FindDialogTemplate(id, GetThreadUILanguage());
}

}  // namespace platform
