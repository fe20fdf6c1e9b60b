/*
 * Draws a menu of nested button folders and moves between them with a stack. Each MenuFolder
 * computes its geometry and copies its children's clicks on construction; Menu then draws
 * whichever folder is on top, and the clicks it installs push or pop that stack. Those clicks hold
 * a plain pointer to the Menu, so it must outlive any use of them.
 */
#include "core/DebugMenu.h"

#include <algorithm>

#include "core/GuiPainter.h"
#include "engine/device/Device.h"

namespace CustomCode::UI {

// -------------------------------------------------------------------------- MenuFolder

MenuFolder::MenuFolder(std::string folderName, std::vector<std::shared_ptr<MenuFolder>> children)
    : name(std::move(folderName)), menuFolders(std::move(children)) {
  const int width = engine::Device::ScreenWidth();
  const int height = engine::Device::ScreenHeight();
  // On a 1920 x 1080 screen a cell is 1920 / 6 = 320 wide and 1080 / 8 = 135 high.
  dx = width / (gridX * 2);
  dy = height / (gridY + 2);
  MenuRect = engine::Rect(static_cast<float>(width / 2), 0.0f, static_cast<float>(gridX * dx),
                          static_cast<float>(5 * dy));
  buttons.reserve(menuFolders.size());
  for (std::size_t i = 0; i < menuFolders.size(); ++i) {
    const int index = static_cast<int>(i);
    const MenuFolder& child = *menuFolders[i];
    // On that screen child 4 gets column 1 and row 2, so x = 320 + 960 = 1280 and y = 270. The + 1
    // keeps the top row free of buttons.
    buttons.push_back({engine::Rect(static_cast<float>(dx * (index % gridX) + width / 2),
                                    static_cast<float>(dy * (index / gridX + 1)), static_cast<float>(dx),
                                    static_cast<float>(dy)),
                       child.name, child.click});
  }
}

std::shared_ptr<MenuFolder> MenuFolder::Leaf(std::string leafName, std::function<void()> call) {
  auto leaf = std::make_shared<MenuFolder>(std::move(leafName), std::vector<std::shared_ptr<MenuFolder>>{});
  // Set before the leaf is returned, in time for a parent's constructor to copy it.
  leaf->click = std::move(call);
  return leaf;
}

bool MenuFolder::IsHighlighted(const GUIButton& button, const std::function<std::string()>& highlightSource) const {
  if (btnIdx < 0 || btnIdx >= static_cast<int>(buttons.size())) return false;
  // The match is by text, so two children with the same name would both count.
  return button.text == buttons[static_cast<std::size_t>(btnIdx)].text && (!highlightSource || highlightSource().empty());
}

void MenuFolder::Show(const std::string& pluginWord, const std::function<std::string()>& highlightSource) {
  using Painter = QBUtils::GuiPainter;
  // The shorter side decides: a box of 960 x 675 gives 675 / 18 = 37.
  if (titleFontSize == 0) titleFontSize = static_cast<int>(std::min(MenuRect.height, MenuRect.width)) / 18;
  Painter& gui = Painter::Current();
  gui.Box(MenuRect, "Custom Code Debug Menu\nPlugin: " + pluginWord + "\nCurrent Position: " + name, titleFontSize,
          Painter::Align::UpperLeft);
  for (const GUIButton& button : buttons) {
    const bool pressed = IsHighlighted(button, highlightSource) ? gui.HighlightedButton(button.rect, button.text)
                                                                : gui.Button(button.rect, button.text);
    // A click can change the menu's stack but not this vector, which is filled only in the
    // constructor, so the loop can go on.
    if (pressed && button.click) button.click();
  }
}

// -------------------------------------------------------------------------------- Menu

Menu::Menu(std::string pluginWord, HighlightSource highlightSource, const FolderTree& initMenuFolder)
    : pluginWord_(std::move(pluginWord)), highlightSource_(std::move(highlightSource)) {
  // Must exist before the tree is built, because folders copy its click when they take it as a
  // child.
  back_ = std::make_shared<MenuFolder>("Back", std::vector<std::shared_ptr<MenuFolder>>{});
  back_->click = [this] { Pop(); };
  mainMenuFolder = initMenuFolder(*this);
  // Show and Current read the back of the stack, so it must hold a folder from here on.
  Push(mainMenuFolder);
}

void Menu::Show() {
  // Held for the pass: a click may pop the folder being drawn.
  const std::shared_ptr<MenuFolder> top = stackCalls.back();
  top->Show(pluginWord_, highlightSource_);
}

// Adds a level: from a depth of 3 it goes to 4, and a Pop returns to the folder that was open.
void Menu::Reset() { Push(mainMenuFolder); }

void Menu::OpensOnClick(const std::shared_ptr<MenuFolder>& folder) {
  // Weak: a folder's click lives in the folder and in its parent's button.
  folder->click = [this, weak = std::weak_ptr<MenuFolder>(folder)] {
    if (auto f = weak.lock()) Push(std::move(f));
  };
}

std::shared_ptr<MenuFolder> Menu::SubFolder(std::string folderName, std::vector<std::shared_ptr<MenuFolder>> children) {
  auto folder = std::make_shared<MenuFolder>(std::move(folderName), std::move(children));
  OpensOnClick(folder);
  return folder;
}

void Menu::Push(std::shared_ptr<MenuFolder> folder) { stackCalls.push_back(std::move(folder)); }

void Menu::Pop() {
  // The bottom folder stays: the menu always has something to show.
  if (stackCalls.size() > 1) stackCalls.pop_back();
}

}  // namespace CustomCode::UI
