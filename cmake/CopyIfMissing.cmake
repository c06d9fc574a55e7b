# cmake -DFROM=file -DTO=file -P CopyIfMissing.cmake: copies FROM to TO
# unless TO exists already.
if(NOT EXISTS "${TO}")
    file(COPY_FILE "${FROM}" "${TO}")
endif()
