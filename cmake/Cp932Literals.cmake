# The program's own messages are CP932 bytes. GCC converts its literals with -fexec-charset; for
# other compilers each source is first copied with its literals converted (cp932_literals.cpp).
function(halvrin_cp932_sources target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=CP932)
    return()
  endif()
  if(NOT TARGET cp932_literals)
    add_executable(cp932_literals ${PROJECT_SOURCE_DIR}/cmake/cp932_literals.cpp)
  endif()
  get_target_property(sources ${target} SOURCES)
  set(converted)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${CMAKE_CURRENT_SOURCE_DIR} ${source})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/cp932/${name})
    get_filename_component(folder ${copy} DIRECTORY)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND cp932_literals ${source} ${copy}
      DEPENDS cp932_literals ${source}
      VERBATIM)
    list(APPEND converted ${copy})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${converted})
endfunction()
