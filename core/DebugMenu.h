// DebugMenu: the small immediate-mode test-menu framework of the plug-ins (the analytics
// library's menu, the events component's menu): a menu with a stack of folders, each folder
// a title box and a grid of buttons on the right half of the screen.
//
// One folder is on screen at a time: the title box "Custom Code Debug Menu", "Plugin: "
// with the plug-in's word, "Current Position: " with the folder's name, and one button per
// child of the folder. A child's button runs the child's click: open the child (it is
// pushed on the stack), go back (the one shared "Back" folder pops it), or run a test call.
//
// - Layout, once, in the MenuFolder constructor, from the screen size of engine::Device at
//   that moment, in whole pixels (divisions truncate): a cell is W / 6 wide and H / 8 high;
//   the title box is (W / 2, 0, 3 cells, 5 cells); child i sits in column i mod 3 and row
//   i div 3 + 1, over the box. Turning the screen later moves nothing.
// - A button copies its child's name and click when the folder is constructed, so a tree
//   is built bottom-up: each child's click is set before its parent is made
//   (Menu::OpensOnClick, Menu::BackFolder).
// - Drawing goes through QBUtils::GuiPainter (valid only inside a GUI pass). A pressed
//   button's click runs at once, in the pass; the stack changes, so the rest of the folder
//   is still drawn in that pass and the new folder from the next pass on.
// - Highlight: a button would be drawn highlighted when the folder's highlighted index is
//   set, its text is that button's and the plug-in's highlight source is empty. Nothing
//   sets the index, so no button is ever highlighted; the index is read first, so the test
//   never reaches a missing button or a plug-in that has not started.
// - Main thread only. A Menu is neither copied nor moved (clicks hold on to it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace CustomCode::UI {

// One drawn button.
struct GUIButton {
  engine::Rect rect;  // screen pixels, origin top left, y down
  std::string text;   // may hold line breaks
  std::function<void()> click;  // may be empty
};

class MenuFolder {
 public:
  // Stores the name, copies the child list (may be empty: a leaf) and lays out one button
  // per child, copying the child's name and click as they are now.
  MenuFolder(std::string folderName, std::vector<std::shared_ptr<MenuFolder>> children);
  // A leaf: no children, its button runs `call`.
  static std::shared_ptr<MenuFolder> Leaf(std::string leafName, std::function<void()> call);

  std::string name;              // its button's text in the parent, and its title's position
  std::function<void()> click;   // what its button in a parent does
  std::vector<std::shared_ptr<MenuFolder>> menuFolders;  // the children, in display order

  // Draws the title box and the buttons; runs the click of a pressed button.
  // `highlightSource` may be empty.
  void Show(const std::string& pluginWord, const std::function<std::string()>& highlightSource);

  const std::vector<GUIButton>& Buttons() const { return buttons; }
  const engine::Rect& TitleRect() const { return MenuRect; }

 private:
  bool IsHighlighted(const GUIButton& button, const std::function<std::string()>& highlightSource) const;

  std::vector<GUIButton> buttons;
  engine::Rect MenuRect;
  int gridX = 3;
  int gridY = 6;
  int dx = 0;
  int dy = 0;
  int btnIdx = -1;
  // The title style's font size, made on the first draw (0 until then).
  int titleFontSize = 0;
};

class Menu {
 public:
  // The plug-in's text the highlight test reads (its btnIdxOut); "" when it has none.
  using HighlightSource = std::function<std::string()>;
  // Builds the folder tree bottom-up and answers its root, "Main".
  using FolderTree = std::function<std::shared_ptr<MenuFolder>(Menu& menu)>;

  // Makes the shared "Back" folder, builds the tree and puts "Main" on screen.
  // `pluginWord` follows "Plugin: " in every title ("EventTally", "QB Events").
  Menu(std::string pluginWord, HighlightSource highlightSource, const FolderTree& initMenuFolder);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Draws the folder on top of the stack. Once per GUI pass.
  void Show();
  // Puts "Main" on screen again (pushed; what is beneath stays).
  void Reset();

  // ---- Building the tree
  // The one "Back" folder, a leaf whose click pops the stack; the first child of every
  // folder but "Main".
  const std::shared_ptr<MenuFolder>& BackFolder() const { return back_; }
  // Makes the folder's click open it. Call before its parent is constructed.
  void OpensOnClick(const std::shared_ptr<MenuFolder>& folder);
  // A folder whose button opens it (OpensOnClick done), for its parent to take.
  std::shared_ptr<MenuFolder> SubFolder(std::string folderName, std::vector<std::shared_ptr<MenuFolder>> children);
  // The highlight source of a plug-in type with a static Instance() (none before its
  // start) and a btnIdxOut text.
  template <class Plugin>
  static HighlightSource BtnIdxOutOf() {
    return [] {
      const Plugin* started = Plugin::Instance();
      return started ? started->btnIdxOut : std::string();
    };
  }

  // ---- State
  const MenuFolder& Current() const { return *stackCalls.back(); }
  std::size_t StackDepth() const { return stackCalls.size(); }

 private:
  void Push(std::shared_ptr<MenuFolder> folder);
  void Pop();

  std::string pluginWord_;
  HighlightSource highlightSource_;
  std::shared_ptr<MenuFolder> back_;
  std::shared_ptr<MenuFolder> mainMenuFolder;
  std::vector<std::shared_ptr<MenuFolder>> stackCalls;
};

}  // namespace CustomCode::UI
