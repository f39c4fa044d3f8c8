// The paint shop of Panelgecis: six parts of the car, twelve colours bought once per part with
// coins, previews undone on closing, and the restoration of the saved paint.

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "garage/paint_catalogue.h"
#include "garage/panelgecis.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/graphics/material.h"
#include "platform/ui/widgets.h"
#include "session/saved_count.h"
#include "session/saved_keys.h"

namespace {

using platform::Colour;
using platform::Material;
using platform::SceneObject;

// A paintable part: the label the part list shows (what the colour buttons read back), its
// ownership prefix, material, saved colour key, base colour and preview camera.
struct PaintPart {
  std::string_view label;
  std::string_view prefix;
  // Members are named by pointer, so one constant table serves any Panelgecis; methods reach the
  // real field with `this->*`.
  std::shared_ptr<Material> Panelgecis::*material;
  std::string_view savedKey;
  Colour Panelgecis::*base;
  SceneObject* Panelgecis::*camera;
};

// Row order is a contract: cylender() to exhert() pass rows 0 to 5 to selectPart. Body, front
// cutters and side cutters share the base orginalB, so these three look alike when unpainted.
const std::array<PaintPart, 6> kParts = {{
    {paint::kPartLabels[0], keys::kPaintParts[0], &Panelgecis::cylenderMat, keys::kPaintCylinder,
     &Panelgecis::orginalC, &Panelgecis::ckamera},
    {paint::kPartLabels[1], keys::kPaintParts[1], &Panelgecis::bodyMat, keys::kPaintBody,
     &Panelgecis::orginalB, &Panelgecis::bkamera},
    {paint::kPartLabels[2], keys::kPaintParts[2], &Panelgecis::rimMat, keys::kPaintRim,
     &Panelgecis::orginalR, &Panelgecis::rkamera},
    {paint::kPartLabels[3], keys::kPaintParts[3], &Panelgecis::fronMat, keys::kPaintFront,
     &Panelgecis::orginalB, &Panelgecis::fkamera},
    {paint::kPartLabels[4], keys::kPaintParts[4], &Panelgecis::rearMat, keys::kPaintSide,
     &Panelgecis::orginalB, &Panelgecis::skamera},
    {paint::kPartLabels[5], keys::kPaintParts[5], &Panelgecis::exhertMat, keys::kPaintExhaust,
     &Panelgecis::orginalE, &Panelgecis::ekamera},
}};

// The field each colour of the catalogue is parsed into, in the catalogue's order.
const std::array<Colour Panelgecis::*, paint::kColours.size()> kColourFields = {
    &Panelgecis::yel,  &Panelgecis::oran,   &Panelgecis::pin,   &Panelgecis::grenn,
    &Panelgecis::bron, &Panelgecis::puple,  &Panelgecis::clayy, &Panelgecis::golld,
    &Panelgecis::skye, &Panelgecis::magete, &Panelgecis::cofe,  &Panelgecis::hotpnk,
};

// Pairs a base colour field with the code parseColours reads into it.
struct BaseColour {
  Colour Panelgecis::*field;
  std::string_view code;
};

// Four bases cover six parts, because three rows of kParts point at orginalB.
const std::array<BaseColour, 4> kBaseColours = {{
    {&Panelgecis::orginalC, "#FF0000"},
    {&Panelgecis::orginalB, "#A4A4A4"},
    {&Panelgecis::orginalR, "#6F6F6F"},
    {&Panelgecis::orginalE, "#000000"},
}};

// The row of the colour saved as `name`, from a table built on first use and shared.
std::optional<std::size_t> colourIndex(std::string_view name) {
  // The keys are views of the catalogue's constant names, so they stay valid for the whole run. A
  // lookup gives a row usable in both kColours and kColourFields.
  static const auto table = [] {
    std::unordered_map<std::string_view, std::size_t> names;
    names.reserve(paint::kColours.size());
    for (std::size_t i = 0; i < paint::kColours.size(); ++i) {
      names.emplace(paint::kColours[i].name, i);
    }
    return names;
  }();
  const auto found = table.find(name);
  // A name that is not in the catalogue gives no row, which quitColorAll turns into the part's
  // base colour.
  return found != table.end() ? std::optional<std::size_t>(found->second) : std::nullopt;
}

// Turns the text on the part label back into a table row. The match is exact, so the label must
// hold one of kPartLabels unchanged; other text gives null.
const PaintPart* partLabelled(std::string_view label) {
  for (const PaintPart& part : kParts) {
    if (part.label == label) {
      return &part;
    }
  }
  return nullptr;
}

// Finds the row from the saved colour key, which is how colorBuy gets back to the part that
// renkClick recorded in `c`.
const PaintPart* partSavedAs(std::string_view key) {
  for (const PaintPart& part : kParts) {
    if (part.savedKey == key) {
      return &part;
    }
  }
  return nullptr;
}

// An object without an Animator is left alone, but `object` itself must not be null.
void playOn(SceneObject* object, std::string_view clip) {
  if (auto* player = object->getComponent<platform::Animator>()) {
    player->play(clip);
  }
}

}  // namespace

// Must run before any restoration or offer, since both read the parsed fields. Each parse result
// is dereferenced directly, so every code in the tables has to be a valid HTML colour.
void Panelgecis::parseColours() {
  for (const BaseColour& base : kBaseColours) {
    this->*base.field = *platform::parseHtmlColour(base.code);
  }
  for (std::size_t i = 0; i < paint::kColours.size(); ++i) {
    this->*kColourFields[i] = *platform::parseHtmlColour(paint::kColours[i].code);
  }
}

void Panelgecis::colorAc() {
  const platform::PreferenceStore& prefs = engine().prefs();
  colorbt->setText(std::to_string(prefs.getInt(keys::kCoins)));
  if (auto* orbit = anaKamera->getComponent<platform::Animator>()) {
    orbit->setEnabled(false);
  }
  anaKamera->setActive(false);
  ckamera->setActive(true);
  anamenu->setActive(false);
  colorEnvanter->setActive(true);
  shop->setActive(false);
  // The cutter parts can be picked only while their saved value is exactly 1. This is read on
  // opening the paint shop, not by colorEnopen.
  frontBtn->setInteractable(prefs.getInt(keys::kFrontCutters) == 1);
  sideBtn->setInteractable(prefs.getInt(keys::kSideCutters) == 1);
}

void Panelgecis::colorEnopen() {
  colorEnvanter->setActive(true);
  shop->setActive(false);
}

void Panelgecis::colorKapa() {
  playOn(rekBtn, "reklambtnanim");
  colorEnvanter->setActive(false);
  shop->setActive(true);
  // renkClick paints the materials directly, so repainting from the saved names is what removes a
  // colour that was tried but not bought.
  colorDogrula();
  anaKamera->setActive(true);
  auto* orbit = anaKamera->getComponent<platform::Animator>();
  // colorAc disabled this animator, so it is enabled again before its clip is played.
  orbit->setEnabled(true);
  orbit->play("cameradonanim");
  // Any of the six preview cameras may be the active one, so all are switched off.
  for (const PaintPart& part : kParts) {
    (this->*part.camera)->setActive(false);
  }
}

void Panelgecis::donanimBtn() {
  donanimAc = !donanimAc;
  donanimView->setActive(donanimAc);
}

// `part` must be 0 to 5, as it indexes kParts unchecked. Exactly one preview camera is left
// active, the one in that row.
void Panelgecis::selectPart(std::size_t part) {
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    (this->*kParts[i].camera)->setActive(i == part);
  }
  // This label is also the record of the selection: renkClick reads it to learn which part to
  // paint.
  donanimTxt->setText(std::string(kParts[part].label));
  donanimView->setActive(false);
  donanimAc = !donanimAc;
}

void Panelgecis::cylender() { selectPart(0); }
void Panelgecis::body() { selectPart(1); }
void Panelgecis::rim() { selectPart(2); }
void Panelgecis::frontcut() { selectPart(3); }
void Panelgecis::sidecut() { selectPart(4); }
void Panelgecis::exhert() { selectPart(5); }

// `colour` indexes the catalogue and kColourFields alike, so their orders must agree. For example,
// 11 shows the price 1500 and offers hotpnk, parsed from #FF4CA5.
void Panelgecis::offerColour(std::size_t colour) {
  fiyatTxt->setText(std::string(paint::kColours[colour].price));
  renkClick(this->*kColourFields[colour], std::string(paint::kColours[colour].name));
}

void Panelgecis::yellow() { offerColour(0); }
void Panelgecis::orange() { offerColour(1); }
void Panelgecis::pink() { offerColour(2); }
void Panelgecis::green() { offerColour(3); }
void Panelgecis::brown() { offerColour(4); }
void Panelgecis::purple() { offerColour(5); }
void Panelgecis::clay() { offerColour(6); }
void Panelgecis::gold() { offerColour(7); }
void Panelgecis::sky() { offerColour(8); }
void Panelgecis::magenta() { offerColour(9); }
void Panelgecis::coffee() { offerColour(10); }
void Panelgecis::hotpink() { offerColour(11); }

// Finds the part from the label and leaves in `all`, `b` and `c` the details that colorBuy later
// uses. Text matching no part ends the call before any material changes.
void Panelgecis::renkClick(const platform::Colour& renk, const std::string& renkk) {
  b = renkk;
  const PaintPart* part = partLabelled(donanimTxt->text());
  if (part == nullptr) {
    return;
  }
  all = std::string(part->prefix);
  Material& material = *(this->*part->material);
  // The material is painted before ownership is checked, so a colour not yet bought can be seen
  // while nothing is saved.
  material.setColour(renk);

  platform::PreferenceStore& prefs = engine().prefs();
  c = std::string(part->savedKey);
  if (prefs.hasKey(keys::paintOwnership(all, renkk))) {
    // Owned: applied and saved at once, at no cost.
    satinalBtn->setActive(false);
    alindiImage->setActive(true);
    prefs.setString(part->savedKey, renkk);
    // Repaints from the name just saved, by the same path that colorDogrula uses, so the result
    // matches a later restoration.
    quitColorAll(prefs.hasKey(c), prefs.getString(c), material, this->*part->base);
  } else {
    // Not owned: the preview stays until the next restoration.
    satinalBtn->setActive(true);
    alindiImage->setActive(false);
  }
}

// Sells the offer left by the last renkClick, at the price in the label. With 300 coins and a
// price of 400 the refusal clip plays and nothing is saved; with 500 coins, 400 are taken off.
void Panelgecis::colorBuy() {
  const std::string& price = fiyatTxt->text();
  std::int32_t parsed = 0;
  // Text that does not start with a number, or a number too large for 32 bits, ends the purchase
  // before anything is changed.
  if (std::from_chars(price.data(), price.data() + price.size(), parsed).ec != std::errc()) {
    return;
  }
  fiyat = parsed;

  platform::PreferenceStore& prefs = engine().prefs();
  // The comparison is strict, so a balance equal to the price is enough.
  if (prefs.getInt(keys::kCoins) < fiyat) {
    playOn(colorBt, "buyno");
    return;
  }
  // This is the key renkClick tests, so the next offer of this colour on this part applies it
  // without payment.
  prefs.setString(keys::paintOwnership(all, b), keys::kOwnedValue);
  prefs.setString(c, b);
  satinalBtn->setActive(false);
  alindiImage->setActive(true);
  // `c` must hold the saved key of a part, which renkClick copies from kParts; the row is used
  // without a null check.
  const PaintPart& part = *partSavedAs(c);
  quitColorAll(prefs.hasKey(c), prefs.getString(c), *(this->*part.material), this->*part.base);
  colorbt->setText(std::to_string(saved_count::add(prefs, keys::kCoins, -fiyat)));
}

// `d` tells whether a colour is saved at all; when it is false, `y` is not looked at. A name found
// in row 6 gives clayy, while an unknown name gives `orginal`.
void Panelgecis::quitColorAll(bool d, std::string_view y, platform::Material& mat,
                              const platform::Colour& orginal) {
  const std::optional<std::size_t> index = d ? colourIndex(y) : std::nullopt;
  mat.setColour(index ? this->*kColourFields[*index] : orginal);
}

// Only reads the store, so it can be repeated freely: on creation, on closing the paint shop and
// on quitting.
void Panelgecis::colorDogrula() {
  const platform::PreferenceStore& prefs = engine().prefs();
  for (const PaintPart& part : kParts) {
    quitColorAll(prefs.hasKey(part.savedKey), prefs.getString(part.savedKey),
                 *(this->*part.material), this->*part.base);
  }
}
