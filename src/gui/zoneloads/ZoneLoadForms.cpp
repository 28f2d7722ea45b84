#include "gui/zoneloads/ZoneLoadForms.h"

#include <QMdiSubWindow>

#include "gui/TreeWindow.h"
#include "gui/airexchange/LuftwForm.h"

namespace {
template <class Form, class Element> void RegisterForm(const char *editorClass) {
    kv::RegisterEditorFactory(editorClass,
                              [](TFElementeTree *owner, TTreeElement &element,
                                 kv::TreeNode *node) -> kv::IEditorWindow * {
                                  auto *e = dynamic_cast<Element *>(&element);
                                  if (!e || !owner)
                                      return nullptr;
                                  return ShowZoneLoadEditor(owner, new Form(owner, *e, node));
                              });
}
} // namespace

void RegisterZoneLoadForms() {
    RegisterLuftwForm();
    RegisterForm<TForm_Humid, TData_Humid>("TForm_Humid");
    RegisterForm<TForm_IGain, TData_IGain>("TForm_IGain");
    RegisterForm<TForm_WB, TData_WB>("TForm_WB");
}
