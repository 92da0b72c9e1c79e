# Included before every other install rule: the first thing an install does is note
# which of the folders it is about to fill exist already (see PivarelInstallFolders.cmake),
# so that uninstall removes only the folders the install made.
install(CODE "include([==[${CMAKE_CURRENT_LIST_DIR}/PivarelInstallFolders.cmake]==])
pivarel_install_record_folders([==[${PROJECT_BINARY_DIR}]==])")
