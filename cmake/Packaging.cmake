# The Debian packages: cmake --build <build> --target package. Built from the
# same install rules as a plain install, into /usr, one package per group of
# install components: tovikbit, the window (component window, and debian for
# Debian's own files), and tovikbit-rate, the terminal companion (companion
# and companion-debian), which a person may install without the window and
# its toolkit, and which alone reads media.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovikbit)
set(CPACK_PACKAGE_VENDOR "The TovikBit authors")
set(CPACK_PACKAGE_CONTACT "The TovikBit authors <me@tovikbit.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tovikbit.example/")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL window debian companion companion-debian)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENT_WINDOW_GROUP window)
set(CPACK_COMPONENT_DEBIAN_GROUP window)
set(CPACK_COMPONENT_COMPANION_GROUP companion)
set(CPACK_COMPONENT_COMPANION-DEBIAN_GROUP companion)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tovikbit)
set(CPACK_DEBIAN_COMPANION_PACKAGE_NAME tovikbit-rate)
# Each package's description is its summary line, then lines of at most 80
# columns, as the control file wants them; CPack indents each and turns an
# empty one into " .". An empty CPACK_PACKAGE_DESCRIPTION_SUMMARY keeps CPack
# from putting one summary (the project's description) above both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
string(JOIN "\n" CPACK_DEBIAN_WINDOW_DESCRIPTION
  "calculator of the bit rates that fit a video into a file size"
  "A one-window calculator for people who encode video to fit a given file"
  "size. Given the length of a video in minutes and the size the finished file"
  "must have in megabytes, it shows the average video bit rate that fills the"
  "file after an optional audio bit rate is taken off."
  ""
  "In audio mode, given the size of the video part too, it shows the audio bit"
  "rate that is left, as it comes out or snapped down to the best of ten"
  "standard audio bit rates (56 to 320 kbit/s)."
  ""
  "Inputs are checked as they are committed, and problems are shown as warning"
  "signs with a line that names them. The five inputs can be saved as per-user"
  "defaults and restored at any time."
  ""
  "The terminal companion tovikbit-rate is in a package of its own.")
string(JOIN "\n" CPACK_DEBIAN_COMPANION_DESCRIPTION
  "bit rates that fit a video into a file size, for scripts and terminals"
  "tovikbit-rate gives scripts and encoder command lines the numbers of the"
  "TovikBit calculator, without a display: the video bit rate that fills a"
  "file of a given size, the audio bit rate left, and the reverse, the size"
  "that given rates make. Lengths are taken as minutes or h:mm:ss, and sizes"
  "with their unit (MB, MiB, GB, ...), never guessed."
  ""
  "It also reads a video file with FFmpeg's libraries and prints the video bit"
  "rate at which a two-pass encode of it fits a limit, leaving the margin that"
  "containers and encoders were measured to need, and checks a finished file"
  "against the limit."
  ""
  "Results come alone on a line, as the working in words, or as JSON.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tovikbit)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are only recommended by its GUI library, and the
# window's font is chosen by name: without them the program cannot start on an
# X11 (qt6-qpa-plugins) or a Wayland-only (qt6-wayland) session when
# recommended packages are left out. The web page's opener is welcome but not
# needed to run. The font is Liberation 2: Debian 13's fonts-liberation (its
# fonts-liberation2 is only a transitional package), Debian 12's
# fonts-liberation2 (its fonts-liberation is still Liberation 1). The
# companion needs only the libraries it links.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, fonts-liberation (>= 1:2) | fonts-liberation2")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The source package: the files git tracks, under tovikbit-<version>/. CPack's
# own archive would take whatever lies in the tree, in the file system's order
# and with the packer's name, so it is given nothing to take
# (CPACK_SOURCE_INSTALLED_DIRECTORIES) and cmake/SourceTarball.cmake makes the
# archive in its place.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "tovikbit-${PROJECT_VERSION}")
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "")

# Read by cpack for both packages: the time for the archives' entries, and the
# scripts that finish each package.
configure_file("${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake.in" "${PROJECT_BINARY_DIR}/CPackOptions.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackOptions.cmake")
include(CPack)
