// The brand's fields: the record the program keeps of them and the one table that gives, in the
// order the loader reads them, each field's tag name, its place in the record and its cap.
#pragma once

#include <cstddef>
#include <string>

namespace vellora {

// Longest value kept for a field, in bytes: welcome pages and the about text may be long, every
// other field is a name, an address or a short record. A longer value is dropped, read as absent.
inline constexpr std::size_t kMaxShortFieldBytes = 64u * 1024;
inline constexpr std::size_t kMaxPageFieldBytes = 1u << 20;

// The brand's fields (8-bit strings, empty when the file does not give them) and the chosen
// welcome page, banner and links.
struct BrandSettingsRecord {
  std::string ApplicationName, BranderCode, BranderType, AffiliateURL, AffiliateTYPE, AffiliateID;
  std::string MasterNewsBaseURL, PlatinumNewsBaseURL, GoldNewsBaseURL;
  std::string MasterPublID, PlatinumPublID, GoldPublID;
  std::string AppHelpURL, CopyrightYears, CopyrightCompany, AboutText;
  std::string WelcomeHtml;
  std::string BannerImage, BannerClickURL;
  std::string Link1Caption, Link1URL, Link2Caption, Link2URL;
};

struct BrandField {
  const char* Name;  // the tag name, "<%%Name%%>"
  // Where the record keeps it; nullptr for MakeMoneyButton, which only changes the window's look.
  std::string BrandSettingsRecord::*Member;
  std::size_t Cap;
};

// The fields 1 to 17, in the order the loader reads them.
inline constexpr BrandField kBrandFields[] = {
    {"ApplicationName", &BrandSettingsRecord::ApplicationName, kMaxShortFieldBytes},
    {"BranderCode", &BrandSettingsRecord::BranderCode, kMaxShortFieldBytes},
    {"BranderType", &BrandSettingsRecord::BranderType, kMaxShortFieldBytes},
    {"AffiliateURL", &BrandSettingsRecord::AffiliateURL, kMaxShortFieldBytes},
    {"AffiliateTYPE", &BrandSettingsRecord::AffiliateTYPE, kMaxShortFieldBytes},
    {"AffiliateID", &BrandSettingsRecord::AffiliateID, kMaxShortFieldBytes},
    {"MasterNewsBaseURL", &BrandSettingsRecord::MasterNewsBaseURL, kMaxShortFieldBytes},
    {"PlatinumNewsBaseURL", &BrandSettingsRecord::PlatinumNewsBaseURL, kMaxShortFieldBytes},
    {"GoldNewsBaseURL", &BrandSettingsRecord::GoldNewsBaseURL, kMaxShortFieldBytes},
    {"MasterPublID", &BrandSettingsRecord::MasterPublID, kMaxShortFieldBytes},
    {"PlatinumPublID", &BrandSettingsRecord::PlatinumPublID, kMaxShortFieldBytes},
    {"GoldPublID", &BrandSettingsRecord::GoldPublID, kMaxShortFieldBytes},
    {"MakeMoneyButton", nullptr, kMaxShortFieldBytes},
    {"AppHelpURL", &BrandSettingsRecord::AppHelpURL, kMaxShortFieldBytes},
    {"CopyrightYears", &BrandSettingsRecord::CopyrightYears, kMaxShortFieldBytes},
    {"CopyrightCompany", &BrandSettingsRecord::CopyrightCompany, kMaxShortFieldBytes},
    {"AboutText", &BrandSettingsRecord::AboutText, kMaxPageFieldBytes},
};

// The numbered series, read after the fields, each from 1 to kMaxSeriesEntries; the welcome
// pages have the cap of a page, banners and links that of a short field.
inline constexpr const char* kBrandSeries[] = {"Welcome", "Banner", "Link"};
inline constexpr int kMaxSeriesEntries = 16;

}  // namespace vellora
