#include "map/ShareController.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "core/LocalizationController.h"
#include "engine/device/Device.h"
#include "engine/media/Gallery.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/storage/StreamingAssets.h"
#include "map/DataBase.h"
#include "map/InappLoader.h"

namespace {

namespace fs = std::filesystem;

// Replaces "{0}" and "{1}" where they stand, in one pass (a value is never read again).
std::string Substitute(const std::string& format, const std::string& zero, const std::string& one) {
  std::string out;
  out.reserve(format.size() + zero.size() + one.size());
  for (size_t i = 0; i < format.size();) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += zero;
      i += 3;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += one;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

// The whole file or the old one: a temporary beside it, renamed over the name.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

// ---------------------------------------------------------------------------- the sentence

std::string ShareController::Percentage(int visited, int total) {
  if (total == 0) return "0.00";
  const float value = static_cast<float>(visited) * 100.0f / static_cast<float>(total);
  // The float's exact decimal digits, then two decimals with halves away from zero
  // (3.125 is a true half and gives 3.13); std::to_chars never reads the locale.
  char buffer[160];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::fixed, 80).ptr;
  std::string text(buffer, end);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  const size_t dot = text.find('.');
  std::string digits = text.substr(0, dot) + text.substr(dot + 1, 2);
  if (text[dot + 3] >= '5') {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
    if (i < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[static_cast<size_t>(i)];
  }
  digits.insert(digits.size() - 2, ".");
  return negative ? "-" + digits : digits;
}

ShareController::Pieces ShareController::SplitSentence(const std::string& sentence, int visited, int total) {
  const size_t mark = sentence.find(countryNumSymbol);
  Pieces pieces;
  pieces.text1 = mark == std::string::npos ? std::string() : sentence.substr(0, mark);
  pieces.text2 = std::to_string(visited);
  const std::string rest = mark == std::string::npos ? sentence : sentence.substr(mark + 1);
  pieces.text3 = Substitute(rest, std::to_string(total), Percentage(visited, total));
  return pieces;
}

void ShareController::SetText() {
  const GLD::DataBase* store = GLD::DataBase::Instance();
  const int visited = store ? static_cast<int>(store->GetCountries(true).size()) : 0;
  const int total = store ? store->CountriesAmount() : 0;
  sharingText = Localization::LocalizationController::GetWord(kShareWordId);
  const Pieces pieces = SplitSentence(sharingText, visited, total);
  if (text1) text1->SetText(pieces.text1);
  if (text2) text2->SetText(pieces.text2);
  if (text3) text3->SetText(pieces.text3);
}

void ShareController::OnCreated() { SetText(); }

// ---------------------------------------------------------------------------- the picture

void ShareController::SetSharingImage() {
  if (!shareCamera) {
    engine::Debug::LogWarning("ShareController: no share camera; nothing rendered");
    return;
  }
  // The target and the picture's pixels are kept from one share to the next (16 MB that
  // would be made, filled and freed each time); a picture someone else still holds is
  // left to them, and a new one is made.
  if (!target_) target_ = std::make_shared<engine::RenderTexture>(kWidth, kHeight);
  engine::RenderTexture::SetActive(target_.get());
  shareCamera->targetTexture = target_;
  shareCamera->SetEnabled(true);
  shareCamera->Render();
  shareCamera->SetEnabled(false);

  if (!sharingImage || sharingImage.use_count() > 1 || sharingImage->width() != target_->width() ||
      sharingImage->height() != target_->height())
    sharingImage = std::make_shared<engine::Texture2D>(target_->width(), target_->height());
  engine::Debug::Log(std::to_string(sharingImage->width()) + " " + std::to_string(sharingImage->height()));
  engine::RenderTexture::ReadPixels(
      *sharingImage, engine::Rect(0, 0, static_cast<float>(sharingImage->width()), static_cast<float>(sharingImage->height())),
      0, 0);
  sharingImage->Apply();

  engine::RenderTexture::SetActive(nullptr);
  shareCamera->targetTexture = nullptr;
}

void ShareController::Share() { StartRoutine(ShareRoutine()); }

engine::Routine ShareController::ShareRoutine() {
  InappLoader::Switch(true);
  SetText();
  co_await engine::WaitScaled(kWaitSeconds);
  SetSharingImage();
  if (sharingImage) {
    // Opaque by construction (the read-back is), so no alpha channel: a quarter less to
    // filter and compress on the main thread.
    const std::vector<std::uint8_t> png = sharingImage->EncodeToPNG(engine::PngChannels::Rgb);
    const std::string file = std::string(fileName) + ".png";
    if (engine::Application::IsEditor()) {
      engine::Debug::LogWarning("Can't run in editor!");
      const std::string path = engine::StreamingAssets::Path() + "/" + file;
      if (png.empty() || !WriteWhole(path, png)) engine::Debug::LogError("ShareController: cannot write " + path);
    } else if (!png.empty()) {
      engine::Gallery::SaveImageToAlbum(png, fileName, file);
    }
  }
  InappLoader::Switch(false);
}

// ---------------------------------------------------------------------------- the button

namespace GLD::UI {

void ShareButton::OnEnable() {
  if (!button) return;
  button->onClick.Add(this, &ShareButton::OnClick);
  listenedTo_ = button;
}

void ShareButton::OnDisable() {
  if (listenedTo_) listenedTo_->onClick.Remove(this, &ShareButton::OnClick);
  listenedTo_.reset();
}

void ShareButton::OnClick() {
  if (ShareController* controller = ShareController::Instance()) controller->Share();
}

}  // namespace GLD::UI
