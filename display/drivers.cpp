// Enumeration of the display drivers into the driver list that applications choose from.
#include <string>

#include "display/vorn.h"

BOOL EnumDriverNames(GUID*, const char* Description, const char* Name, LPVOID Context) {
  const std::string text = std::string(Description ? Description : "") + " (" + (Name ? Name : "") + ")";
  DetailedLog("Enumerated DDraw Driver ... " + text);
  static_cast<TStringList*>(Context)->Add(text);
  return TRUE;
}
