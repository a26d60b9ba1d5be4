# The program's folders, bottom up, for the program's build and the fuzz targets' build alike.
#
# The main window, CVeltraDlg, is one class whose member functions are defined in the subsystem
# folders that own them (veltradlg_*.cpp): its library is declared here, once, and each folder
# adds its own files to it beside its own library.
add_library(veltra_app STATIC)

# The program's folder in the user's configuration folder (the platform maps "C:\" there).
set(PROGRAM_FOLDER_NAME "veltra" CACHE STRING "The program's folder in the user's configuration folder")

get_filename_component(VELTRA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
foreach(folder platform resources protocol model link look edits controls channels routing presets app packaging
               tools/dspsim tools/skin_review)
  add_subdirectory(${VELTRA_ROOT}/${folder} ${CMAKE_BINARY_DIR}/${folder})
endforeach()
