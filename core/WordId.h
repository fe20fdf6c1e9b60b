// WordId: the app's words, by their line in the word lists "Localization/EN", "RU", "DE"
// and "FR" (assets/Resources/Localization/), with the English text of each. Templates name
// their words through these ids (a GetLocalization's LocalizationId); the data check test
// holds the four lists to this table: same line count, each id present, the English list
// equal to the texts below.
//
// Kept where other code depends on the line: 0 is the start-up ad's countdown format (one
// "{0}"), 29 the share picture's sentence ("$" the visited count, "{0}" the catalogue's
// size, "{1}" the percentage). A new word goes at the end of every list.
#pragma once

#include <array>

namespace Localization {

enum WordId : int {
  // ---- Formats other code reads by number
  Countdown = 0,  // "{0}"
  // ---- Search and the visited and wanted lists
  SearchPlaceholder = 1,
  VisitedList = 2,
  WantedList = 3,
  CountriesTotal = 4,
  CountriesListed = 5,
  MyCountries = 6,
  // ---- Country panel
  BeenThere = 7,
  WantToGo = 8,
  Notes = 9,
  NotesPlaceholder = 10,
  Save = 11,
  Delete = 12,
  CountryColour = 13,
  Close = 14,
  // ---- Photos
  Photos = 15,
  NoPhotos = 16,
  AddPhoto = 17,
  // ---- Window kit: error window, busy overlay
  ErrorTitle = 18,
  PhotoError = 19,
  Ok = 20,
  PleaseWait = 21,
  // ---- Settings, sound and theme
  Settings = 22,
  Sounds = 23,
  Music = 24,
  NightTheme = 25,
  MapColours = 26,
  ClearAllData = 27,
  // ---- Sharing
  SharePicture = 28,
  ShareSentence = 29,  // "I have visited $ countries out of {0} ({1}%)"
  Share = 30,
  // ---- Settings (continued)
  DefaultColours = 31,
  // ---- Legal buttons, no-internet screen
  PrivacyPolicy = 32,
  TermsOfUse = 33,
  NoInternetTitle = 34,
  NoInternetMessage = 35,
  // ---- Clear-all's confirmation
  ClearAllQuestion = 36,
  ClearAllWarning = 37,
  Cancel = 38,
  Clear = 39,
  // ---- The app's own offer windows
  OfferPhotosTitle = 40,
  OfferPhotosText = 41,
  OfferShareTitle = 42,
  OfferShareText = 43,
  // ---- The suggestion popup
  KotikTitle = 44,
  KotikText = 45,
  KotikPro = 46,
  KotikNo = 47,
};

struct WordEntry {
  WordId id;
  const char* english;  // line `id` of "Localization/EN"
};

// Every word, in line order.
inline constexpr std::array<WordEntry, 48> kWords = {{
    {Countdown, "{0}"},
    {SearchPlaceholder, "Search for a country"},
    {VisitedList, "Visited"},
    {WantedList, "Want to visit"},
    {CountriesTotal, "Countries in total"},
    {CountriesListed, "Countries listed"},
    {MyCountries, "My countries"},
    {BeenThere, "Been there"},
    {WantToGo, "Want to go"},
    {Notes, "Notes"},
    {NotesPlaceholder, "Your notes…"},
    {Save, "Save"},
    {Delete, "Delete"},
    {CountryColour, "Country colour"},
    {Close, "Close"},
    {Photos, "Photos"},
    {NoPhotos, "No photos yet"},
    {AddPhoto, "Add photo"},
    {ErrorTitle, "Something went wrong"},
    {PhotoError, "The photo could not be loaded or saved."},
    {Ok, "OK"},
    {PleaseWait, "Please wait"},
    {Settings, "Settings"},
    {Sounds, "Sounds"},
    {Music, "Music"},
    {NightTheme, "Night theme"},
    {MapColours, "Map colours"},
    {ClearAllData, "Clear all data"},
    {SharePicture, "Save a picture of your map"},
    {ShareSentence, "I have visited $ countries out of {0} ({1}%)"},
    {Share, "Share"},
    {DefaultColours, "Default colours"},
    {PrivacyPolicy, "Privacy Policy"},
    {TermsOfUse, "Terms of Use"},
    {NoInternetTitle, "No internet connection"},
    {NoInternetMessage, "Check your connection and try again."},
    {ClearAllQuestion, "Clear all data?"},
    {ClearAllWarning, "The marks, notes, colours and photos of every country will be erased for good."},
    {Cancel, "Cancel"},
    {Clear, "Clear"},
    {OfferPhotosTitle, "Keep your memories"},
    {OfferPhotosText, "Add photos to every country you have visited and find them again on the map."},
    {OfferShareTitle, "Show where you have been"},
    {OfferShareText, "Save a picture of your map with the number of countries you have visited."},
    {KotikTitle, "Travel without ads"},
    {KotikText, "GlobeLedger Pro shows no ads. Get it once and keep your map to yourself."},
    {KotikPro, "Get Pro"},
    {KotikNo, "No, thanks"},
}};

}  // namespace Localization
