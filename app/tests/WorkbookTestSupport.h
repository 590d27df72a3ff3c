// Reading a written workbook back: its zip entries and, per worksheet, the text of every cell by
// reference ("A1"), whether every cell is a string cell, and its merged ranges.
#pragma once

#include <unzip.h>

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace apptest {

inline std::map<std::string, std::string> zipEntries(const std::string& path) {
  std::map<std::string, std::string> entries;
  unzFile zip = unzOpen64(path.c_str());
  if (!zip)
    return entries;
  for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
    char name[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    std::string content(info.uncompressed_size, '\0');
    unzOpenCurrentFile(zip);
    unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(zip);
    entries.emplace(name, content);
  }
  unzClose(zip);
  return entries;
}

// A worksheet as the file holds it: the text of each cell by reference ("A1"), whether every
// cell is a string cell, and its merged ranges.
struct ReadSheet {
  std::string name;
  std::map<std::string, std::string> cells;
  bool onlyStringCells = true;
  std::vector<std::string> merged;
};

inline std::vector<ReadSheet> readWorkbook(const std::string& path) {
  auto entries = zipEntries(path);
  std::vector<std::string> shared;
  pugi::xml_document strings;
  if (strings.load_string(entries["xl/sharedStrings.xml"].c_str()))
    for (auto si : strings.child("sst").children("si"))
      shared.push_back(si.child("t").text().get());
  pugi::xml_document workbook;
  workbook.load_string(entries["xl/workbook.xml"].c_str());
  std::vector<ReadSheet> sheets;
  int index = 1;
  for (auto sheet : workbook.child("workbook").child("sheets").children("sheet")) {
    ReadSheet read;
    read.name = sheet.attribute("name").value();
    pugi::xml_document xml;
    xml.load_string(entries["xl/worksheets/sheet" + std::to_string(index++) + ".xml"].c_str());
    auto root = xml.child("worksheet");
    for (auto row : root.child("sheetData").children("row"))
      for (auto c : row.children("c")) {
        const std::string type = c.attribute("t").value();
        if (type == "s")
          read.cells[c.attribute("r").value()] = shared.at(c.child("v").text().as_uint());
        else if (type == "inlineStr")
          read.cells[c.attribute("r").value()] = c.child("is").child("t").text().get();
        else if (c.child("v"))
          read.onlyStringCells = false;
      }
    for (auto merge : root.child("mergeCells").children("mergeCell"))
      read.merged.push_back(merge.attribute("ref").value());
    sheets.push_back(read);
  }
  return sheets;
}

}  // namespace apptest
